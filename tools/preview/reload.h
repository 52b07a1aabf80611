// The preview's sources: loading them into the engine, and again after a save.
#pragma once

#include <string>
#include <vector>

#include "asset/build.h"
#include "preview/watch.h"

// The sources of the level shown and what their last load left.
struct PreviewState {
   std::string map;      // the map file
   std::string artdir;   // the directory of the art: the map's own
   WatchList watch;      // every file the last load read
   std::string fault;    // every fault of the last load, one a line; "" when it loaded
   std::vector<std::string> warnings;   // what the level installed last would get from ledge-asset check
   std::vector<MarkedPoint> starts;     // the start objects of the map installed last, world pixels
   MarkedGoal goal;                     // the goal object of the map installed last
};

extern PreviewState Preview;   // the level shown; written by OpenSources, ConvertOpenSources and InstallSources

void OpenSources(const std::string &map);       // Take map and the art beside it as Preview's sources
std::vector<std::string> ConvertOpenSources(BuiltData &data);  // Convert the sources into data and watch what it read; every fault
std::vector<std::string> InstallSources(const BuiltData &data, std::vector<std::string> faults);  // Install data when faults is empty; every fault, the engine unchanged on any
std::vector<std::string> LoadSources(void);     // Convert the sources and install them; every fault, the engine unchanged on any
std::string FaultLines(const std::vector<std::string> &faults);  // Every fault, one a line, as Preview.fault holds them
bool SavedSinceLoad(void);                      // Poll the watched files: true after a save, when LoadSources is due
std::string DescribeState(void);                // Slot 0's action and feet and the camera, as "walking, feet at PLACE; camera at PLACE"
std::vector<std::string> ScreenLines(const std::string &fault, const std::string &dir, size_t columns, size_t rows);  // The fault's first line, paths in dir shortened, wrapped into at most rows lines of at most columns
