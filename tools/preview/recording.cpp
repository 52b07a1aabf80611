#include "preview/recording.h"

Recording Recorder;

void StartRecording(const std::string &path, const std::string &section)
{
   Recorder = Recording();
   Recorder.on = true;
   Recorder.path = path;
   Recorder.replay.sections.push_back({section, 0});
}

void RecordTick(const ControlState &keys)
{
   if (Recorder.on)
      Recorder.replay.ticks.push_back(keys);
}

std::string StopRecording(void)
{
   if (!Recorder.on)
      return "";
   Recorder.on = false;
   return WriteReplayFile(Recorder.path.c_str(), Recorder.replay);
}
