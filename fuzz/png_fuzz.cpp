// PNG pictures: a file either reads as 8-bit RGBA of a size within the
// limits, which writes and reads back unchanged, or is refused with one
// line naming it.
#include <cstdint>

#include "asset/png.h"
#include "support.h"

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
   return 0;
}
