#include "preview/watch.h"

#include "runtime/platform.h"

bool FileStamp::operator==(const FileStamp &other) const
{
   return exists == other.exists && mtime == other.mtime && size == other.size &&
          inode == other.inode;
}

FileStamp StampFile(const std::string &path)
{
   int64_t mtime, size;
   uint64_t identity;
   if (!StatFile(path.c_str(), mtime, size, identity))
      return FileStamp{false, 0, 0, 0};
   return FileStamp{true, mtime, size, identity};
}

void WatchFiles(WatchList &list, const std::vector<std::string> &paths)
{
   list.paths = paths;
   list.stamps.clear();
   for (const std::string &path : paths)
      list.stamps.push_back(StampFile(path));
   list.pending = false;
}

// ---------------------------------------------------------------------------
// PollFiles
// A save is taken once it holds still: a poll that sees a file change only
// notes it, and the next poll that sees no further change reports it. An
// editor that writes a file in several steps is so read when it is done.
// ---------------------------------------------------------------------------
bool PollFiles(WatchList &list)
{
   bool changed = false;
   for (size_t i = 0; i < list.paths.size(); i++) {
      FileStamp now = StampFile(list.paths[i]);
      if (!(now == list.stamps[i])) {
         list.stamps[i] = now;
         changed = true;
      }
   }
   if (changed) {
      list.pending = true;
      return false;
   }
   bool settled = list.pending;
   list.pending = false;
   return settled;
}
