// Sprite sets: a file either loads into frames that hold every pixel it
// stores or is refused with one line naming it. A header in range whose file
// holds every frame always loads, however large its frames are, so long as
// the library can address a bitmap of their size.
#include <allegro.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "runtime/datafile.h"
#include "sprites/spriteset.h"
#include "support.h"

enum { SET_HEADER = 12 };

// Whether the header is in range, a frame of its size is a bitmap the
// library can address (int byte offsets, up to 4 bytes a pixel) and the
// file holds all its frames.
static bool HoldsEveryFrame(const uint8_t *data, size_t size)
{
   if (size < SET_HEADER)
      return false;
   int64_t lastframe = ReadInt32LE(data);
   int64_t width = ReadInt32LE(data + 4);
   int64_t height = ReadInt32LE(data + 8);
   if (lastframe < -1 || lastframe >= SPRITE_SLOTS || width < 1 || height < 1 ||
       width * height > INT_MAX / 4)
      return false;
   if (lastframe == -1)
      return true;
   uint64_t pixels = (size - SET_HEADER) / 3;   // divided step by step: the product may not fit
   return pixels / uint64_t(lastframe + 1) / uint64_t(width) >= uint64_t(height);
}

// The frames hold the file's pixels, every one.
UNTRACED static void ExpectFrames(const SpriteSet &set, const SpriteSetFile &file)
{
   ExpectTrue(set.width == file.width && set.height == file.height &&
                 set.lastframe == file.lastframe,
              "the loaded set's sizes differ from its file's");
   size_t framebytes = size_t(3) * file.width * file.height;
   for (int f = 0; f <= set.lastframe; f++) {
      ExpectTrue(set.frames[f] && set.frames[f]->w == set.width && set.frames[f]->h == set.height &&
                    bitmap_color_depth(set.frames[f]) == 16,
                 "frame " + std::to_string(f) + " is missing, of the wrong size or not at 16 bits");
      const unsigned char *pixel = &file.rgb[f * framebytes];
      for (int x = 0; x < set.width; x++) {
         for (int y = 0; y < set.height; y++, pixel += 3)
            if (Pixel16(set.frames[f], x, y) != makecol(pixel[0], pixel[1], pixel[2]))
               FuzzFailure("frame " + std::to_string(f) + " differs from its stored pixel (" +
                           std::to_string(x) + ", " + std::to_string(y) + ")");
      }
   }
   for (int f = set.lastframe + 1; f < SPRITE_SLOTS; f++)
      ExpectTrue(!set.frames[f], "slot " + std::to_string(f) + " past the last frame is filled");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   StartFuzzLibrary();
   std::string path = WriteFuzzFile("fuzzed.set", data, size);
   SpriteSetFile file;
   std::string error = ReadSpriteSetFile(path.c_str(), file);
   if (!error.empty()) {
      ExpectFileMessage(error, path);
      ExpectTrue(!HoldsEveryFrame(data, size), "a set that holds every frame is refused: " + error);
      return 0;
   }
   ExpectTrue(HoldsEveryFrame(data, size), "a set that lacks pixels loads");
   ExpectTrue(file.rgb.size() == size_t(3) * (file.lastframe + 1) * file.width * file.height &&
                 std::equal(file.rgb.begin(), file.rgb.end(), data + SET_HEADER),
              "the set's pixels are not the file's bytes after the header");
   SpriteSet set = {};
   error = MakeSpriteSet(path.c_str(), file, set);
   ExpectTrue(error.empty(), "a checked set cannot be made into frames: " + error);
   ExpectFrames(set, file);
   DestroySpriteSet(set);
   return 0;
}
