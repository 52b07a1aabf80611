// PNG pictures: a file either reads as 8-bit RGBA of a size within the
// limits, which writes and reads back unchanged, or is refused with one
// line naming it. A picture read is also cut into a sprite strip (and, at
// 256x256, a tile sheet) and put back: each pixel comes back as the game
// shows it, in its place.
#include <algorithm>
#include <cstdint>

#include "asset/png.h"
#include "asset/sheets.h"
#include "support.h"

// Whether back holds every pixel of image as the game would show it.
UNTRACED static bool ShownAlike(const RgbaImage &image, const RgbaImage &back)
{
   if (back.width != image.width || back.height != image.height)
      return false;
   for (size_t at = 0; at < image.rgba.size(); at += 4) {
      unsigned char rgb[3], shown[4];
      StoreGamePixel(&image.rgba[at], rgb);
      ShowGamePixel(rgb, shown);
      if (!std::equal(shown, shown + 4, &back.rgba[at]))
         return false;
   }
   return true;
}

// The picture as a strip of frames (how many comes from the input) and,
// when it is a tile sheet's size, as a tile set; each put back as a picture.
static void CutAndJoin(const char *path, const RgbaImage &image, int frames)
{
   SpriteSetFile set;
   std::string error = StripToSpriteSet(path, image, frames, set);
   if (!error.empty()) {
      ExpectFileMessage(error, path);
   } else {
      RgbaImage strip;
      error = SpriteSetToStrip(path, set, strip);
      ExpectTrue(error.empty() && ShownAlike(image, strip),
                 "a strip of " + std::to_string(frames) + " frames does not come back: " + error);
   }
   std::vector<unsigned char> rgb;
   if (SheetToTileSet(path, image, rgb).empty()) {
      RgbaImage sheet;
      TileSetToSheet(rgb, sheet);
      ExpectTrue(ShownAlike(image, sheet), "a tile sheet does not come back");
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   std::string path = WriteFuzzFile("fuzzed.png", data, size);
   RgbaImage image;
   std::string error = ReadPngFile(path.c_str(), image);
   if (!error.empty()) {
      ExpectFileMessage(error, path);
      return 0;
   }
   ExpectTrue(image.width >= 1 && image.height >= 1 && image.width <= PNG_SIDE_LIMIT &&
                 image.height <= PNG_SIDE_LIMIT &&
                 int64_t(image.width) * image.height <= PNG_PIXEL_LIMIT,
              "a picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 " reads");
   ExpectTrue(image.rgba.size() == size_t(4) * image.width * image.height,
              "the pixels do not fill the picture");
   std::string copy = FuzzPath("copy.png");
   error = WritePngFile(copy.c_str(), image);
   ExpectTrue(error.empty(), "a picture read cannot be written: " + error);
   RgbaImage again;
   error = ReadPngFile(copy.c_str(), again);
   ExpectTrue(error.empty() && again.width == image.width && again.height == image.height &&
                 again.rgba == image.rgba,
              "a picture written does not read back the same: " + error);
   CutAndJoin(path.c_str(), image, 1 + int(size % MAX_STRIP_FRAMES));
   return 0;
}
