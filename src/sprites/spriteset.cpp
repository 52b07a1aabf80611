#include "sprites/spriteset.h"

#include <allegro.h>

#include <climits>
#include <cstdint>
#include <new>

#include "runtime/datafile.h"
#include "runtime/fatal.h"
#include "runtime/pixels.h"
#include "sprites/frameruns.h"

enum { SET_HEADER_BYTES = 12 };

// The library sizes a bitmap's pixels in an int; a frame of more pixels
// than this could not be made at any colour depth.
static const int64_t MaxFramePixels = INT_MAX / 4;

// ---------------------------------------------------------------------------
// CheckSpriteSetHeader
// in:  a .set file's path, its 12-byte header (lastframe, width, height)
//      and its size
// out: "" and the file's length in needed, or the fault; a file far longer
//      than its frames is refused
// ---------------------------------------------------------------------------
static std::string CheckSpriteSetHeader(const char *path, const unsigned char *header,
                                        int64_t filesize, int64_t &needed)
{
   int lastframe = ReadInt32LE(&header[0]);
   int width = ReadInt32LE(&header[4]);
   int height = ReadInt32LE(&header[8]);
   std::string name(path);
   std::string size = std::to_string(width) + "x" + std::to_string(height);
   if (lastframe < -1 || lastframe > SPRITE_SLOTS - 1)
      return name + ": last frame " + std::to_string(lastframe) +
             " is outside -1 to 19 (a set holds at most 20 frames)";
   if (width < 1 || height < 1)
      return name + ": frame size " + size + " is below 1x1";
   int64_t pixels = int64_t(width) * height;
   if (pixels > MaxFramePixels)
      return name + ": frame size " + size + " is too large for a bitmap (at most " +
             std::to_string(MaxFramePixels) + " pixels)";
   needed = SET_HEADER_BYTES + 3 * (lastframe + 1) * pixels;
   return CheckDataLength(path, filesize, needed,
                          "its " + std::to_string(lastframe + 1) + " frames of " + size);
}

// ---------------------------------------------------------------------------
// ParseSpriteSetFile
// in:  the bytes of a .set file: lastframe, width, height, then the frames
// out: "" and set filled, or the fault; bytes after the last frame are
//      ignored, up to DATA_TRAILER_LIMIT of them
// ---------------------------------------------------------------------------
std::string ParseSpriteSetFile(const char *path, const std::vector<unsigned char> &bytes,
                               SpriteSetFile &set)
{
   std::string name(path);
   if (bytes.size() < SET_HEADER_BYTES)
      return name + ": file is " + std::to_string(bytes.size()) +
             " bytes, shorter than the 12-byte sprite-set header";
   int64_t needed = 0;
   std::string error = CheckSpriteSetHeader(path, bytes.data(), int64_t(bytes.size()), needed);
   if (!error.empty())
      return error;
   int lastframe = ReadInt32LE(&bytes[0]);
   int width = ReadInt32LE(&bytes[4]);
   int height = ReadInt32LE(&bytes[8]);
   if (int64_t(bytes.size()) < needed)
      return name + ": file is " + std::to_string(bytes.size()) + " bytes, its " +
             std::to_string(lastframe + 1) + " frames of " + std::to_string(width) + "x" +
             std::to_string(height) + " need " + std::to_string(needed);
   try {
      set.rgb.assign(bytes.begin() + SET_HEADER_BYTES, bytes.begin() + needed);
   } catch (const std::bad_alloc &) {
      return OutOfMemory(path, "the frames");
   }
   set.lastframe = lastframe;
   set.width = width;
   set.height = height;
   return "";
}

// Only the header and the frames it declares are read.
std::string ReadSpriteSetFile(const char *path, SpriteSetFile &set)
{
   std::vector<unsigned char> bytes;
   std::string error = ReadDeclaredFile(path, SET_HEADER_BYTES, CheckSpriteSetHeader, bytes);
   if (!error.empty())
      return error;
   return ParseSpriteSetFile(path, bytes, set);
}

std::vector<unsigned char> EncodeSpriteSetFile(const SpriteSetFile &set)
{
   std::vector<unsigned char> bytes;
   AppendInt32LE(bytes, set.lastframe);
   AppendInt32LE(bytes, set.width);
   AppendInt32LE(bytes, set.height);
   bytes.insert(bytes.end(), set.rgb.begin(), set.rgb.end());
   return bytes;
}

SpriteSet CreateSpriteSet(int width, int height, int lastframe)
{
   SpriteSet set = {};
   set.width = width;
   set.height = height;
   set.lastframe = lastframe;
   for (int i = 0; i <= lastframe && i < SPRITE_SLOTS; i++)
      set.frames[i] = create_bitmap(width, height);
   return set;
}

// ---------------------------------------------------------------------------
// MakeSpriteSet
// in:  a checked .set file; the library's colour depth chosen
// out: "" and set holding its frames as new bitmaps, or the fault (no frame
//      left made). The header's first value is the record's third field;
//      pixels go frame by frame, column by column, red-green-blue.
// ---------------------------------------------------------------------------
std::string MakeSpriteSet(const char *path, const SpriteSetFile &file, SpriteSet &set)
{
   std::string error = CheckHiColour(path);
   if (!error.empty())
      return error;
   size_t framebytes = size_t(file.width) * size_t(file.height) * 3;
   if (file.lastframe < -1 || file.lastframe >= SPRITE_SLOTS ||
       file.rgb.size() < size_t(file.lastframe + 1) * framebytes)
      return std::string(path) + ": the frames do not match the header";
   SpriteSet made = CreateSpriteSet(file.width, file.height, file.lastframe);
   for (int f = 0; f <= file.lastframe; f++) {
      if (!made.frames[f]) {
         DestroySpriteSet(made);
         return OutOfMemory(path, "the " + std::to_string(file.lastframe + 1) + " frames of " +
                                     std::to_string(file.width) + "x" + std::to_string(file.height));
      }
   }
   ColourTable table;
   MakeColourTable(table);
   for (int f = 0; f <= file.lastframe; f++)
      StoreColumns(made.frames[f], &file.rgb[size_t(f) * framebytes], table);
   set = made;
   return "";
}

SpriteSet LoadSpriteSet(const char *path)
{
   SpriteSetFile file;
   SpriteSet set = {};
   std::string error = ReadSpriteSetFile(path, file);
   if (error.empty())
      error = MakeSpriteSet(path, file, set);
   if (!error.empty())
      FatalError(error);
   return set;
}

void DestroySpriteSet(SpriteSet set)
{
   for (int i = 0; i <= set.lastframe && i < SPRITE_SLOTS; i++)
      if (set.frames[i]) {
         ForgetFrameRuns(set.frames[i]);
         destroy_bitmap(set.frames[i]);
      }
}
