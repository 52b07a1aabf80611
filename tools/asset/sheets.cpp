/*
 * Rearranges pixels between pictures of four bytes a pixel, stored row by row, and game data of
 * three bytes a pixel, stored column by column. The Convert functions work on paths: they read one
 * file, pass its contents through a conversion in memory, and write the other file. Both layouts
 * come down to one pair of copy loops, so tiles and sprite frames differ just in where a block
 * starts. Faults travel back as strings, empty for success, and the first one stops the remaining
 * steps.
 */
#include "asset/sheets.h"

#include "asset/files.h"
#include "level/tiles.h"

// ---------------------------------------------------------------------------
// CopyFrameIn
// in:  the w x h frame of image whose top-left pixel is (left, top)
// out: its pixels at rgb, column by column, each through the mask rule
// ---------------------------------------------------------------------------
static void CopyFrameIn(const RgbaImage &image, int left, int top, int w, int h,
                        unsigned char *rgb)
{
   // rgb advances through both loops without a reset, so the x loop must stay outside: in a 16x16
   // tile, pixel (2, 5) lands at byte (2 * 16 + 5) * 3 = 111.
   for (int x = 0; x < w; x++) {
      for (int y = 0; y < h; y++, rgb += 3)
         StoreGamePixel(&image.rgba[(size_t(top + y) * image.width + left + x) * 4], rgb);
   }
}

// The reverse of CopyFrameIn: column-by-column game pixels into the frame at
// (left, top) of image.
static void CopyFrameOut(const unsigned char *rgb, int w, int h, int left, int top,
                         RgbaImage &image)
{
   // The loop order must match CopyFrameIn, or a round trip would transpose the frame.
   for (int x = 0; x < w; x++) {
      for (int y = 0; y < h; y++, rgb += 3)
         ShowGamePixel(rgb, &image.rgba[(size_t(top + y) * image.width + left + x) * 4]);
   }
}

// Tile t lies at column t % 16, row t / 16 of the sheet.
std::string SheetToTileSet(const char *path, const RgbaImage &sheet, std::vector<unsigned char> &rgb)
{
   // The exact size keeps the copies below inside the image, since CopyFrameIn checks no bounds.
   if (sheet.width != SHEET_SIDE || sheet.height != SHEET_SIDE)
      return std::string(path) + ": the sheet is " + std::to_string(sheet.width) + "x" +
             std::to_string(sheet.height) + ", a tile sheet is 256x256 (16x16 tiles of 16x16)";
   rgb.assign(TILE_FILE_BYTES, 0);
   int tilebytes = STORED_TILE_SIZE * STORED_TILE_SIZE * 3;
   // Tile 17 is read from pixel (16, 16) and stored from byte 17 * 768 = 13056.
   for (int t = 0; t < TILE_COUNT; t++)
      CopyFrameIn(sheet, t % SHEET_COLUMNS * STORED_TILE_SIZE, t / SHEET_COLUMNS * STORED_TILE_SIZE,
                  STORED_TILE_SIZE, STORED_TILE_SIZE, &rgb[size_t(t) * tilebytes]);
   return "";
}

// Relies on rgb holding the full set of TILE_COUNT tiles; the size is not checked here.
void TileSetToSheet(const std::vector<unsigned char> &rgb, RgbaImage &sheet)
{
   sheet.width = SHEET_SIDE;
   sheet.height = SHEET_SIDE;
   sheet.rgba.assign(size_t(SHEET_SIDE) * SHEET_SIDE * 4, 0);
   int tilebytes = STORED_TILE_SIZE * STORED_TILE_SIZE * 3;
   for (int t = 0; t < TILE_COUNT; t++)
      CopyFrameOut(&rgb[size_t(t) * tilebytes], STORED_TILE_SIZE, STORED_TILE_SIZE,
                   t % SHEET_COLUMNS * STORED_TILE_SIZE, t / SHEET_COLUMNS * STORED_TILE_SIZE,
                   sheet);
}

// ---------------------------------------------------------------------------
// StripToSpriteSet
// in:  a strip of frames side by side, each strip width / frames wide and as
//      tall as the strip
// out: "" and set filled, or the fault; the set is checked by the game's own
//      reader, so that nothing is written that the game would refuse
// ---------------------------------------------------------------------------
std::string StripToSpriteSet(const char *path, const RgbaImage &strip, int frames, SpriteSetFile &set)
{
   std::string name(path);
   if (frames < 1 || frames > MAX_STRIP_FRAMES)
      return name + ": " + std::to_string(frames) + " frames asked for, a set holds 1 to 20";
   // The range check above must come first, as 0 frames would make this remainder divide by zero.
   if (strip.width % frames != 0)
      return name + ": the strip is " + std::to_string(strip.width) + " pixels wide, which " +
             std::to_string(frames) + " frames do not divide";
   // The set stores the index of its last frame, not a count: a strip 100 pixels wide with 4
   // frames gives lastframe 3 and width 25.
   set.lastframe = frames - 1;
   set.width = strip.width / frames;
   set.height = strip.height;
   size_t framebytes = size_t(set.width) * set.height * 3;
   set.rgb.assign(framebytes * frames, 0);
   for (int f = 0; f < frames; f++)
      CopyFrameIn(strip, f * set.width, 0, set.width, set.height, &set.rgb[f * framebytes]);
   // Just the fault of this parse matters; reread is dropped. set stays filled even when a fault
   // is returned, so callers must test the string before using it.
   SpriteSetFile reread;
   return ParseSpriteSetFile(path, EncodeSpriteSetFile(set), reread);
}

std::string SpriteSetToStrip(const char *path, const SpriteSetFile &set, RgbaImage &strip)
{
   // A lastframe of -1 gives 0 frames and is refused below.
   int frames = set.lastframe + 1;
   if (frames < 1)
      return std::string(path) + ": the set holds no frames, and a PNG strip cannot be 0 pixels wide";
   strip.width = set.width * frames;
   strip.height = set.height;
   strip.rgba.assign(size_t(strip.width) * strip.height * 4, 0);
   size_t framebytes = size_t(set.width) * set.height * 3;
   for (int f = 0; f < frames; f++)
      CopyFrameOut(&set.rgb[f * framebytes], set.width, set.height, f * set.width, 0, strip);
   return "";
}

std::string ConvertPngToTileSet(const char *pngpath, const char *tlepath)
{
   RgbaImage sheet;
   std::vector<unsigned char> rgb;
   std::string error = ReadPngFile(pngpath, sheet);
   if (error.empty())
      error = SheetToTileSet(pngpath, sheet, rgb);
   if (error.empty())
      error = WriteFileAtomically(tlepath, rgb);
   return error;
}

std::string ConvertTileSetToPng(const char *tlepath, const char *pngpath)
{
   std::vector<unsigned char> rgb;
   std::string error = ReadTileSetFile(tlepath, rgb);
   if (!error.empty())
      return error;
   RgbaImage sheet;
   TileSetToSheet(rgb, sheet);
   // Directories are made after the tile set has been read, so a failed read creates none.
   error = MakeParentDirs(pngpath);
   return error.empty() ? WritePngFile(pngpath, sheet) : error;
}

std::string ConvertPngToSpriteSet(const char *pngpath, const char *setpath, int frames)
{
   RgbaImage strip;
   SpriteSetFile set;
   std::string error = ReadPngFile(pngpath, strip);
   if (error.empty())
      error = StripToSpriteSet(pngpath, strip, frames, set);
   if (error.empty())
      error = WriteFileAtomically(setpath, EncodeSpriteSetFile(set));
   return error;
}

std::string ConvertSpriteSetToPng(const char *setpath, const char *pngpath, int &frames)
{
   SpriteSetFile set;
   RgbaImage strip;
   // Stays 0 on a fault; the count is set once the PNG is written. The strip's width alone cannot
   // give it: 96 pixels could be 4 frames of 24 or 6 of 16.
   frames = 0;
   std::string error = ReadSpriteSetFile(setpath, set);
   if (error.empty())
      error = SpriteSetToStrip(setpath, set, strip);
   if (error.empty())
      error = MakeParentDirs(pngpath);
   if (error.empty())
      error = WritePngFile(pngpath, strip);
   if (error.empty())
      frames = set.lastframe + 1;
   return error;
}
