#include "preview/recording.h"

#include <filesystem>
#include <system_error>

Recording Recorder;

// Anything at all at path (a file, a directory, a dangling link) takes the
// name.
static bool Taken(const std::filesystem::path &path)
{
   std::error_code error;
   return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// ---------------------------------------------------------------------------
// FreeReplayPath
// in:  where a replay should go
// out: path itself when nothing is there, else the first of level1-2.replay,
//      level1-3.replay, ... beside it that is free: a recording never
//      overwrites a file
// ---------------------------------------------------------------------------
std::string FreeReplayPath(const std::string &path)
{
   std::filesystem::path wanted = std::filesystem::u8path(path);
   if (!Taken(wanted))
      return path;
   std::filesystem::path stem = wanted.parent_path() / wanted.stem();
   std::string extension = wanted.extension().u8string();
   for (unsigned n = 2;; n++) {
      std::filesystem::path next = std::filesystem::u8path(stem.u8string() + "-" + std::to_string(n) + extension);
      if (!Taken(next))
         return next.u8string();
   }
}

// path and section may be the recording's own, as when it starts over.
void StartRecording(const std::string &path, const std::string &section)
{
   std::string chosen = FreeReplayPath(path), name = section;
   Recorder = Recording();
   Recorder.on = true;
   Recorder.path = chosen;
   Recorder.replay.sections.push_back({name, 0});
}

void RecordTick(const ControlState &keys)
{
   if (Recorder.on)
      Recorder.replay.ticks.push_back(keys);
}

// A file may have come to the chosen name while the keys were recorded, or
// even between choosing a free name and creating it: the file is created only
// where nothing is, and the name chosen again while one is taken.
std::string StopRecording(void)
{
   if (!Recorder.on)
      return "";
   Recorder.on = false;
   for (;;) {
      Recorder.path = FreeReplayPath(Recorder.path);
      bool taken;
      std::string error = WriteNewReplayFile(Recorder.path.c_str(), Recorder.replay, taken);
      if (!taken)
         return error;
   }
}
