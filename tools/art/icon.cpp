#include "icon.h"

#include <cstdio>

#include "character.h"

static const int IconSides[] = {16, 32, 48};   // the sizes Windows asks for: lists, the desktop, large icons
enum { STANDING_STRIP = 1 };                   // the strip the head is taken from (see Strips)

// ---------------------------------------------------------------------------
// DrawIcon
// The square of ICON_SOURCE_SIDE pixels that starts at the figure's top row,
// centred on the middle of what is drawn in its first rows (the head: the
// scarf streams out lower down), sampled to side pixels, so the icon keeps
// the art's own pixels.
// ---------------------------------------------------------------------------
Image DrawIcon(int side)
{
   Image strip = DrawStrip(STANDING_STRIP);
   int top = -1;
   for (int y = 0; y < strip.height && top < 0; y++)
      for (int x = 0; x < strip.width / 4 && top < 0; x++)
         if (IsDrawn(strip, x, y))
            top = y;
   long sum = 0, count = 0;
   for (int y = top; y < top + ICON_SOURCE_SIDE / 3; y++)
      for (int x = 0; x < strip.width / 4; x++)
         if (IsDrawn(strip, x, y)) {
            sum += x;
            count++;
         }
   int left = int(sum / (count > 0 ? count : 1)) - ICON_SOURCE_SIDE / 2 + 3;   // the face looks right
   Image icon = CreateImage(side, side);
   for (int y = 0; y < side; y++)
      for (int x = 0; x < side; x++) {
         int sx = left + x * ICON_SOURCE_SIDE / side, sy = top + y * ICON_SOURCE_SIDE / side;
         if (IsDrawn(strip, sx, sy))
            PutPixel(icon, x, y, GetPixel(strip, sx, sy));
      }
   return icon;
}

static void PutLittle(std::vector<unsigned char> &out, unsigned value, int bytes)
{
   for (int i = 0; i < bytes; i++)
      out.push_back((unsigned char)(value >> (8 * i)));
}

// ---------------------------------------------------------------------------
// EncodeIcon
// The header, one directory entry an image, then each image as a bitmap
// without its file header: BITMAPINFOHEADER (twice the height, for the
// colours and the mask), the BGRA rows bottom up, and the mask of empty
// pixels, one bit each, its rows padded to 32 bits.
// ---------------------------------------------------------------------------
std::vector<unsigned char> EncodeIcon(void)
{
   const int count = sizeof IconSides / sizeof IconSides[0];
   std::vector<std::vector<unsigned char>> images;
   for (int side : IconSides) {
      Image icon = DrawIcon(side);
      std::vector<unsigned char> bytes;
      int maskrow = (side + 31) / 32 * 4;
      PutLittle(bytes, 40, 4);
      PutLittle(bytes, side, 4);
      PutLittle(bytes, 2 * side, 4);
      PutLittle(bytes, 1, 2);    // planes
      PutLittle(bytes, 32, 2);   // bits a pixel
      PutLittle(bytes, 0, 4);    // no compression
      PutLittle(bytes, side * side * 4 + side * maskrow, 4);
      for (int i = 0; i < 4; i++)
         PutLittle(bytes, 0, 4);
      for (int y = side - 1; y >= 0; y--)
         for (int x = 0; x < side; x++) {
            const unsigned char *p = &icon.rgba[size_t(y * side + x) * 4];
            bytes.insert(bytes.end(), {p[2], p[1], p[0], p[3]});
         }
      for (int y = side - 1; y >= 0; y--) {
         std::vector<unsigned char> row(size_t(maskrow), 0);
         for (int x = 0; x < side; x++)
            if (!IsDrawn(icon, x, y))
               row[size_t(x / 8)] |= (unsigned char)(0x80 >> (x % 8));
         bytes.insert(bytes.end(), row.begin(), row.end());
      }
      images.push_back(bytes);
   }
   std::vector<unsigned char> out;
   PutLittle(out, 0, 2);
   PutLittle(out, 1, 2);   // an icon, not a cursor
   PutLittle(out, count, 2);
   unsigned offset = 6 + 16 * count;
   for (int i = 0; i < count; i++) {
      PutLittle(out, IconSides[i] & 0xFF, 1);
      PutLittle(out, IconSides[i] & 0xFF, 1);
      PutLittle(out, 0, 2);   // no palette
      PutLittle(out, 1, 2);
      PutLittle(out, 32, 2);
      PutLittle(out, unsigned(images[i].size()), 4);
      PutLittle(out, offset, 4);
      offset += unsigned(images[i].size());
   }
   for (const std::vector<unsigned char> &image : images)
      out.insert(out.end(), image.begin(), image.end());
   return out;
}

std::string WriteIcon(const std::string &path)
{
   std::vector<unsigned char> bytes = EncodeIcon();
   FILE *file = std::fopen(path.c_str(), "wb");
   if (!file)
      return path + ": cannot open for writing";
   bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
   ok = std::fclose(file) == 0 && ok;
   return ok ? "" : path + ": cannot write";
}
