// A level packed for players: built as `build` builds it, with the Windows
// game and a player's README.txt, in one zip that unpacks to a folder to
// play.
#pragma once

#include <string>
#include <vector>

// What to pack and where.
struct PackRequest {
   std::string map;       // the level's Tiled map, with its art beside it
   std::string zip;       // the zip to write
   std::string game;      // the Windows game to put in it; "" to look in WindowsGamePlaces
   std::string program;   // the running program's file, which the places are found from
};

std::vector<std::string> WindowsGamePlaces(const std::string &program);   // Where ledge.exe is looked for, first to last, for the program at that path
std::string FindWindowsGame(const std::string &program, std::string &game);  // The first of the places that holds ledge.exe; "" or the fault naming them and how to make the game
std::string PackFolderName(const std::string &map);                         // The zip's one top folder: the map's file name without its extension, as Windows allows a folder's name
std::string PlayerReadme(const std::string &folder);                        // The player's README.txt of a packed level, lines ending CR LF
std::vector<std::string> PackLevel(const PackRequest &request, std::vector<std::string> &warnings, std::string &game);  // Build and write the zip (library installed); every fault, build's warnings, and the game packed
