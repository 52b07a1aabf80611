// The level a reach search runs on: a Tiled map or a level map installed as
// the game's layers, the goal and sections marked on it, and the pictures it
// is drawn with.
#pragma once

#include <string>
#include <vector>

#include "reach/reach.h"

// The edge of a section the player leaves it by.
enum ReachExit { REACH_EXIT_RIGHT, REACH_EXIT_LEFT, REACH_EXIT_TOP, REACH_EXIT_BOTTOM };

// A rectangle marked on the map by a Tiled object, in world pixels; a
// section may name the one move its stretch is built to demand and the edge
// it is left by (its properties needs and exit).
struct ReachMark {
   std::string label;                  // a section's name; empty for the goal
   ReachRect rect;                     // world pixels
   unsigned needs = 0;                 // the REACH_ move the stretch cannot be passed without; 0 none
   ReachExit exit = REACH_EXIT_RIGHT;  // the edge its way through leaves by
};

// A point marked on the map by a Tiled object, in world pixels: Tiled's
// pixels times two, with any fraction Tiled gave.
struct MarkedPoint {
   std::string id;      // the object's id, for messages
   double x, y;         // world pixels
};

// An object that was surely meant as a section but is none: its type
// (Tiled's class) or, without one, its name is "section" in another case,
// in the plural or with one letter wrong.
struct NearSection {
   std::string id;      // the object's id, for messages
   std::string name;    // its name
   std::string word;    // the type, or the name, that is close to "section"
   bool bytype;         // word is its type; else its name
};

// What the tools warn of in a map's objects, read whatever else the
// objects hold, and the template files they were read with.
struct ObjectNotes {
   std::vector<MarkedPoint> starts;          // objects named start, which belong where the game starts
   std::vector<NearSection> nearsections;    // objects close to a section that are none
   std::vector<std::string> templates;       // each template file the objects use, as read, once
};

// What the map marks: its goal and its sections, in the order of the file,
// and what its objects warn of.
struct ReachMarks {
   bool hasgoal = false;              // an object named goal was found
   ReachRect goal = {};               // that goal
   std::vector<ReachMark> sections;   // objects of class section (named section in older maps)
   ObjectNotes notes;                 // its start objects and near sections
   std::vector<std::string> ground;   // "warning:" lines of WarnGround: cells where collision does not follow the solid tiles
};

std::string InstallReachMap(const char *path, ReachMarks &marks);   // Read a Tiled map or a .map into the game's layers and marks; "" or the fault naming path, printable
std::string ReadTiledMarks(const char *path, ReachMarks &marks);    // The goal, sections and starts of a TMX or JSON map's object layers; "" or the fault, one printable line
std::string ReadTiledNotes(const char *path, ObjectNotes &notes);    // Only the start objects and near sections, whatever the others hold; "" or the fault, one printable line
bool IsNearSection(const std::string &word);                         // Whether word is "section" in another case, plural or one letter wrong, and not "section" itself
std::string LoadReachPictures(const char *mappath);                  // Fill TileBay and background from the pictures beside the map; "" or the fault, printable
bool ParseReachRect(const std::string &text, ReachRect &rect);      // "X,Y,W,H" in world pixels, W and H above 0
const char *ReachExitName(ReachExit exit);                           // "right", "left", "top" or "bottom"
