// Tile sheets and sprite strips: PNG pictures to and from the game's tile-set
// (.tle) and sprite-set (.set) files.
#pragma once

#include <string>
#include <vector>

#include "asset/png.h"
#include "sprites/spriteset.h"

enum {
   SHEET_COLUMNS = 16,                          // tiles across (and down) a tile sheet
   SHEET_SIDE = SHEET_COLUMNS * 16,             // pixels across and down a tile sheet
   MAX_STRIP_FRAMES = SPRITE_SLOTS              // most frames in a sprite strip
};

std::string SheetToTileSet(const char *path, const RgbaImage &sheet, std::vector<unsigned char> &rgb);  // 256x256 sheet to the 196,608 bytes of a .tle; "" or the fault
void TileSetToSheet(const std::vector<unsigned char> &rgb, RgbaImage &sheet);    // .tle bytes to a 256x256 sheet
std::string StripToSpriteSet(const char *path, const RgbaImage &strip, int frames, SpriteSetFile &set);  // Strip of frames left to right to a set; "" or the fault
std::string SpriteSetToStrip(const char *path, const SpriteSetFile &set, RgbaImage &strip);  // A set of at least one frame to a strip; "" or the fault
std::string ConvertPngToTileSet(const char *pngpath, const char *tlepath);      // png2tle
std::string ConvertTileSetToPng(const char *tlepath, const char *pngpath);      // tle2png
std::string ConvertPngToSpriteSet(const char *pngpath, const char *setpath, int frames);  // png2set
std::string ConvertSpriteSetToPng(const char *setpath, const char *pngpath, int &frames);  // set2png; frames: the strip's frame count, for png2set
