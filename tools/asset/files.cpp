#include "asset/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/datafile.h"
#include "runtime/paths.h"
#include "runtime/platform.h"

// ---------------------------------------------------------------------------
// ReadSourceFile
// A file the file system says is larger than limit is refused before a byte
// of it is read, so a huge or sparse file costs neither the time nor the
// memory of reading it; one that grows past limit while it is read is
// refused all the same.
// ---------------------------------------------------------------------------
std::string ReadSourceFile(const char *path, int64_t limit, const std::string &kind,
                           std::vector<unsigned char> &bytes)
{
   bytes.clear();
   DataFile file;
   std::string error = OpenDataFile(path, file);
   if (!error.empty())
      return error;
   if (file.size <= limit)
      error = ReadDataBytes(file, limit + 1, bytes);
   CloseDataFile(file);
   if (!error.empty())
      return error;
   std::string most = " (at most " + std::to_string(limit) + " bytes)";
   if (file.size > limit)
      return std::string(path) + ": the file is " + std::to_string(file.size) + " bytes, more than " + kind + most;
   if (int64_t(bytes.size()) > limit) {
      bytes.clear();
      return std::string(path) + ": the file grew while it was read, to more than " + kind + most;
   }
   return "";
}

// ---------------------------------------------------------------------------
// WriteBytes
// The whole file at path; with flush, on the disk as well before it is
// closed, so that a file put in place by a rename afterwards is never one
// whose bytes the system still holds back.
// ---------------------------------------------------------------------------
static std::string WriteBytes(const std::string &path, const std::vector<unsigned char> &bytes, bool flush)
{
   FILE *file = OpenFile(path.c_str(), "wb");
   if (!file)
      return path + ": cannot create: " + std::strerror(errno);
   bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
   int cause = errno;
   if (written && flush && !FlushToDisk(file)) {
      written = false;
      cause = errno;
   }
   if (std::fclose(file) != 0 && written) {
      written = false;
      cause = errno;
   }
   if (!written)
      return path + ": cannot write: " + std::strerror(cause);
   return "";
}

std::string WriteDataFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
   return WriteBytes(path, bytes, false);
}

// ---------------------------------------------------------------------------
// WriteFilesAtomically
// Every file is written whole and flushed as path.part beside its path
// before any is put in place, so a write that fails (a full disk, a folder
// that cannot be written, a program stopped) leaves every path as it was and
// no .part behind; only then is each part renamed over its path, which
// replaces a file already there in one step.
// ---------------------------------------------------------------------------
std::string WriteFilesAtomically(const std::vector<OutputFile> &files)
{
   std::string error;
   std::error_code failure;
   size_t written = 0;
   for (; written < files.size() && error.empty(); written++) {
      const std::string &path = files[written].path;
      error = MakeParentDirs(path);
      if (error.empty())
         error = WriteBytes(path + ".part", *files[written].bytes, true);
   }
   if (!error.empty()) {
      for (size_t i = 0; i < written; i++)
         std::filesystem::remove(std::filesystem::u8path(files[i].path + ".part"), failure);
      return error;
   }
   for (const OutputFile &file : files) {
      std::filesystem::path part = std::filesystem::u8path(file.path + ".part");
      std::filesystem::rename(part, std::filesystem::u8path(file.path), failure);
      if (failure && error.empty())
         error = file.path + ": cannot put the file in place: " + failure.message();
      if (failure)
         std::filesystem::remove(part, failure);
   }
   return error;
}

std::string WriteFileAtomically(const std::string &path, const std::vector<unsigned char> &bytes)
{
   return WriteFilesAtomically({{path, &bytes}});
}

std::string MakeParentDirs(const std::string &path)
{
   std::filesystem::path parent = std::filesystem::u8path(path).parent_path();
   if (parent.empty())
      return "";
   std::error_code failure;
   std::filesystem::create_directories(parent, failure);
   if (failure)
      return parent.u8string() + ": cannot create the directory: " + failure.message();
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
   return std::filesystem::u8path(path).stem().u8string();
}
