// Checking a data directory the way the game loads it.
#pragma once

#include <string>
#include <vector>

#include "asset/build.h"
#include "reach/marks.h"

std::string StartLibrary(void);                                  // Install the game library without a screen, at 16 bits; "" or the fault
std::vector<std::string> CheckDataDir(const std::string &dir);   // Every fault the game would meet loading dir in place of ./data; none when it loads
std::vector<std::string> WarnDataDir(const std::string &dir);    // "warning:" lines for what loads but plays wrong: the start position, a small map, misplaced frames
std::vector<std::string> WarnStartObjects(const std::string &map, const std::vector<MarkedPoint> &starts);  // "warning:" lines for the map's start objects that stand elsewhere than the game's start
std::vector<std::string> WarnNearSections(const std::string &map, const std::vector<NearSection> &near);  // "warning:" lines for the objects nearly marked as sections, which are taken for none
std::vector<std::string> WarnObjects(const std::string &map, const ObjectNotes &notes);  // WarnStartObjects' and WarnNearSections' lines for a map's objects
std::vector<std::string> WarnBuiltGround(const BuiltData &data); // WarnGround's lines for the level of a build in memory: its solid tiles against its collision
std::vector<std::string> LimitWarnings(std::vector<std::string> warnings);  // The first 20 lines, then one that counts the rest
std::vector<std::string> WarnBuiltData(const BuiltData &data);   // WarnDataDir's, WarnObjects' and WarnBuiltGround's lines for a build in memory, naming its sources
