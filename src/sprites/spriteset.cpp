#include "sprites/spriteset.h"

#include <allegro.h>

#include <cstdint>

#include "runtime/datafile.h"
#include "runtime/fatal.h"
#include "sprites/frameruns.h"

enum {
   SET_HEADER_BYTES = 12,
   MAX_FRAME_SIDE = 4096   // larger frames are refused rather than allocated
};

// ---------------------------------------------------------------------------
// ParseSpriteSetFile
// in:  the bytes of a .set file: lastframe, width, height, then the frames
// out: "" and set filled, or the fault; bytes after the last frame are ignored
// ---------------------------------------------------------------------------
std::string ParseSpriteSetFile(const char *path, const std::vector<unsigned char> &bytes,
                               SpriteSetFile &set)
{
   std::string name(path);
   if (bytes.size() < SET_HEADER_BYTES)
      return name + ": file is " + std::to_string(bytes.size()) +
             " bytes, shorter than the 12-byte sprite-set header";
   int lastframe = ReadInt32LE(&bytes[0]);
   int width = ReadInt32LE(&bytes[4]);
   int height = ReadInt32LE(&bytes[8]);
   if (lastframe < -1 || lastframe > SPRITE_SLOTS - 1)
      return name + ": last frame " + std::to_string(lastframe) +
             " is outside -1 to 19 (a set holds at most 20 frames)";
   if (width < 1 || height < 1)
      return name + ": frame size " + std::to_string(width) + "x" + std::to_string(height) +
             " is below 1x1";
   if (width > MAX_FRAME_SIDE || height > MAX_FRAME_SIDE)
      return name + ": frame size " + std::to_string(width) + "x" + std::to_string(height) +
             " is too large (at most 4096x4096)";
   int64_t pixels = int64_t(lastframe + 1) * width * height;
   int64_t needed = SET_HEADER_BYTES + 3 * pixels;
   if (int64_t(bytes.size()) < needed)
      return name + ": file is " + std::to_string(bytes.size()) + " bytes, its " +
             std::to_string(lastframe + 1) + " frames of " + std::to_string(width) + "x" +
             std::to_string(height) + " need " + std::to_string(needed);
   set.lastframe = lastframe;
   set.width = width;
   set.height = height;
   set.rgb.assign(bytes.begin() + SET_HEADER_BYTES, bytes.begin() + needed);
   return "";
}

std::string ReadSpriteSetFile(const char *path, SpriteSetFile &set)
{
   std::vector<unsigned char> bytes;
   std::string error;
   if (!ReadDataFile(path, bytes, error))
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
// LoadSpriteSet
// The header's first value is the record's third field. Pixels are read
// frame by frame, column by column, red-green-blue.
// ---------------------------------------------------------------------------
SpriteSet LoadSpriteSet(const char *path)
{
   SpriteSetFile file;
   std::string error = ReadSpriteSetFile(path, file);
   if (!error.empty())
      FatalError(error);
   SpriteSet set = CreateSpriteSet(file.width, file.height, file.lastframe);
   const unsigned char *pixel = file.rgb.data();
   for (int f = 0; f <= file.lastframe; f++) {
      if (!set.frames[f])
         FatalError(std::string(path) + ": not enough memory for the frames");
      for (int x = 0; x < file.width; x++) {
         for (int y = 0; y < file.height; y++, pixel += 3)
            putpixel(set.frames[f], x, y, makecol(pixel[0], pixel[1], pixel[2]));
      }
   }
   return set;
}

void DestroySpriteSet(SpriteSet set)
{
   for (int i = 0; i <= set.lastframe && i < SPRITE_SLOTS; i++) {
      ForgetFrameRuns(set.frames[i]);
      destroy_bitmap(set.frames[i]);
   }
}
