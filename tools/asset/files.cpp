#include "asset/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/paths.h"

std::string WriteDataFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
   FILE *file = std::fopen(path.c_str(), "wb");
   if (!file)
      return path + ": cannot create: " + std::strerror(errno);
   bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
   int cause = errno;
   if (std::fclose(file) != 0 && written) {
      written = false;
      cause = errno;
   }
   if (!written)
      return path + ": cannot write: " + std::strerror(cause);
   return "";
}

std::string MakeParentDirs(const std::string &path)
{
   std::filesystem::path parent = std::filesystem::path(path).parent_path();
   if (parent.empty())
      return "";
   std::error_code failure;
   std::filesystem::create_directories(parent, failure);
   if (failure)
      return parent.string() + ": cannot create the directory: " + failure.message();
   return "";
}

// The game's paths all start with DATA_DIR; a path that does not is taken as
// it stands, relative to dir.
std::string DataPathIn(const std::string &dir, const char *gamepath)
{
   size_t prefix = std::strlen(DATA_DIR);
   const char *rest = std::strncmp(gamepath, DATA_DIR, prefix) == 0 ? gamepath + prefix : gamepath;
   if (dir.empty() || dir.back() == '/')
      return dir + rest;
   return dir + "/" + rest;
}

std::string BaseName(const char *path)
{
   return std::filesystem::path(path).stem().string();
}
