#include "preview/defaultmap.h"

#include <filesystem>
#include <system_error>

static const char SourceTreeMap[] = "assets/level1.tmx";         // from the top of a source tree
static const char InstalledMap[] = "share/ledge/assets/level1.tmx";   // below the prefix of an installed game
static const char ZippedMap[] = "level/level1.tmx";              // beside the program, in the Windows tools' zip

// The file of the running program: the kernel's link to it, which names the
// program itself even when it was started through a symbolic link or from
// PATH; argv0 where there is no such link.
static std::filesystem::path ProgramFile(const char *argv0)
{
   std::error_code failure;
   std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
   if (!failure)
      return self;
   return std::filesystem::absolute(argv0 ? argv0 : "", failure);
}

// ---------------------------------------------------------------------------
// DefaultMapPath
// cmake --install puts the program in PREFIX/bin and a copy of assets/ in
// PREFIX/share/ledge/assets, beside the game's data, and the Windows tools'
// zip holds a copy in level/ beside the program; when such a copy is there
// the preview opens it. Elsewhere (a build tree, say) it opens the sources
// of the tree it is started in.
// ---------------------------------------------------------------------------
std::string DefaultMapPath(const char *argv0)
{
   std::filesystem::path folder = ProgramFile(argv0).parent_path();
   if (folder.empty())
      return SourceTreeMap;
   for (const std::filesystem::path &copy : {folder.parent_path() / InstalledMap, folder / ZippedMap}) {
      std::error_code failure;
      if (std::filesystem::is_regular_file(copy.lexically_normal(), failure))
         return copy.lexically_normal().string();
   }
   return SourceTreeMap;
}
