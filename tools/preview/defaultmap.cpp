#include "preview/defaultmap.h"

#include <filesystem>
#include <system_error>

#include "runtime/platform.h"

static const char SourceTreeMap[] = "assets/level1.tmx";         // from the top of a source tree
static const char InstalledMap[] = "share/ledge/assets/level1.tmx";   // below the prefix of an installed game
static const char ZippedMap[] = "level/level1.tmx";              // beside the program, in the Windows tools' zip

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
   std::filesystem::path folder = std::filesystem::u8path(ProgramFile(argv0)).parent_path();
   if (folder.empty())
      return SourceTreeMap;
   for (const std::filesystem::path &copy : {folder.parent_path() / InstalledMap, folder / ZippedMap}) {
      std::error_code failure;
      if (std::filesystem::is_regular_file(copy.lexically_normal(), failure))
         return copy.lexically_normal().u8string();
   }
   return SourceTreeMap;
}
