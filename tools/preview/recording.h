// Recording the keys of every tick into a replay that ledge-replay plays back.
#pragma once

#include <string>

#include "level/replay_file.h"

// The recording under way, if any.
struct Recording {
   bool on;            // keys are being recorded
   std::string path;   // the replay file written when it stops
   Replay replay;      // the ticks recorded so far
};

extern Recording Recorder;   // written by StartRecording, RecordTick and StopRecording

void StartRecording(const std::string &path, const std::string &section);  // Start an empty replay of one section, written to path when it stops
void RecordTick(const ControlState &keys);   // Add the keys of one tick while recording
std::string StopRecording(void);             // Stop and write the replay; "" or the fault
