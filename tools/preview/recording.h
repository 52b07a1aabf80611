// Recording the keys of every tick into a replay that ledge-replay plays back.
#pragma once

#include <string>

#include "level/replay_file.h"

// The recording under way, if any.
struct Recording {
   bool on;            // keys are being recorded
   std::string path;   // the replay file written when it stops: never one already there
   Replay replay;      // the ticks recorded so far
};

extern Recording Recorder;   // written by StartRecording, RecordTick and StopRecording

std::string FreeReplayPath(const std::string &path);  // path when nothing is there, else the first free of path with -2, -3, ... before its extension
void StartRecording(const std::string &path, const std::string &section);  // Start an empty replay of one section, to be written to FreeReplayPath(path) when it stops
void RecordTick(const ControlState &keys);   // Add the keys of one tick while recording
std::string StopRecording(void);             // Stop and write the replay to a free path, kept in Recorder.path; "" or the fault
