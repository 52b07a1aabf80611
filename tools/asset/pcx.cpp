#include "asset/pcx.h"

#include "asset/files.h"

// Stores value as a 16-bit little-endian number at offset of the header.
static void PutWord(std::vector<unsigned char> &bytes, size_t offset, int value)
{
   bytes[offset] = (unsigned char)(value & 0xFF);
   bytes[offset + 1] = (unsigned char)(value >> 8 & 0xFF);
}

// ---------------------------------------------------------------------------
// PackLine
// in:  one colour plane of one picture row, padded to an even length
// out: its run-length code appended to bytes. A run never goes past the end
//      of the plane's line, and a single byte of 0xC0 or more goes out as a
//      run of 1, since such a byte alone would read as a count.
// ---------------------------------------------------------------------------
static void PackLine(const std::vector<unsigned char> &line, std::vector<unsigned char> &bytes)
{
   for (size_t i = 0; i < line.size();) {
      unsigned char value = line[i];
      size_t run = 1;
      while (i + run < line.size() && line[i + run] == value && run < PCX_RUN_LIMIT)
         run++;
      if (run > 1 || value >= 0xC0)
         bytes.push_back((unsigned char)(0xC0 | run));
      bytes.push_back(value);
      i += run;
   }
}

// ---------------------------------------------------------------------------
// EncodePcx
// Version 5, run-length encoded, 8 bits a sample, three planes (red, green,
// blue) per row; each plane's line is padded to an even number of bytes.
// ---------------------------------------------------------------------------
std::string EncodePcx(const char *path, const RgbaImage &picture, std::vector<unsigned char> &bytes)
{
   if (picture.width > PCX_SIDE_LIMIT || picture.height > PCX_SIDE_LIMIT)
      return std::string(path) + ": the picture is " + std::to_string(picture.width) + "x" +
             std::to_string(picture.height) + ", a PCX holds at most 65535x65535";
   int linebytes = picture.width + picture.width % 2;
   bytes.assign(PCX_HEADER_BYTES, 0);
   bytes[0] = 0x0A;   // PCX signature
   bytes[1] = 5;      // version
   bytes[2] = 1;      // run-length encoded
   bytes[3] = 8;      // bits per sample of a plane
   PutWord(bytes, 8, picture.width - 1);
   PutWord(bytes, 10, picture.height - 1);
   PutWord(bytes, 12, 72);
   PutWord(bytes, 14, 72);
   bytes[65] = 3;     // planes
   PutWord(bytes, 66, linebytes);
   PutWord(bytes, 68, 1);   // colour, not grey
   std::vector<unsigned char> line(linebytes, 0);
   for (int y = 0; y < picture.height; y++) {
      const unsigned char *row = &picture.rgba[size_t(y) * picture.width * 4];
      for (int plane = 0; plane < 3; plane++) {
         for (int x = 0; x < picture.width; x++)
            line[x] = row[x * 4 + plane];
         PackLine(line, bytes);
      }
   }
   return "";
}

std::string ConvertPngToPcx(const char *pngpath, const char *pcxpath)
{
   RgbaImage picture;
   std::vector<unsigned char> bytes;
   std::string error = ReadPngFile(pngpath, picture);
   if (error.empty())
      error = EncodePcx(pngpath, picture, bytes);
   if (error.empty())
      error = WriteFileAtomically(pcxpath, bytes);
   return error;
}
