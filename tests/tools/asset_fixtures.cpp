/*
 * Makes the converter tests' inputs in code and runs the tool on them inside the test process.
 * Pictures and planes follow fixed formulas, so a test can build the same data again and compare.
 * Larger fixtures are put together from smaller ones: WriteGoodDataDir encodes a MakeMap map and a
 * MakeImage picture into a directory from MakeDir. RunTool catches the tool's two output streams
 * in strings, and RunToolGuarded wraps it for a death test's child process.
 */
#include "asset_fixtures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#ifdef LEDGE_HAVE_ZSTD
#include <zstd.h>
#endif

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "asset/commands.h"
#include "asset/pcx.h"
#include "asset/files.h"
#include "level/tiles.h"
#include "runtime/paths.h"
#include "sprites/animation.h"
#include "support/headless.h"

// libpng's row length for the fixture's colour type and depth, in bytes.
static size_t RowBytes(const PngFixture &png)
{
   // Grey and palette pictures keep this one channel.
   int channels = 1;
   if (png.colourtype == PNG_COLOR_TYPE_RGB)
      channels = 3;
   else if (png.colourtype == PNG_COLOR_TYPE_RGB_ALPHA)
      channels = 4;
   else if (png.colourtype == PNG_COLOR_TYPE_GRAY_ALPHA)
      channels = 2;
   // Rows end on a whole byte, so the bit count is rounded up: 5 palette pixels of 1 bit take (5 +
   // 7) / 8 = 1 byte, and 3 RGB pixels of 8 bits take 79 / 8 = 9.
   return (size_t(png.width) * channels * png.depth + 7) / 8;
}

void WriteFixturePng(const std::string &path, const PngFixture &png)
{
   FILE *file = std::fopen(path.c_str(), "wb");
   ASSERT_NE(file, nullptr) << path;
   png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
   png_infop info = png_create_info_struct(writer);
   // libpng reports an error by jumping back here with a non-zero value, which fails the assertion
   // and returns from this function. The calling test goes on unless it checks for the failure.
   ASSERT_EQ(setjmp(png_jmpbuf(writer)), 0) << "libpng failed writing " << path;
   png_init_io(writer, file);
   png_set_IHDR(writer, info, png.width, png.height, png.depth, png.colourtype,
                png.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
   if (!png.palette.empty())
      png_set_PLTE(writer, info, (png_const_colorp)png.palette.data(), int(png.palette.size() / 3));
   if (!png.alphas.empty())
      png_set_tRNS(writer, info, png.alphas.data(), int(png.alphas.size()), nullptr);
   png_write_info(writer, info);
   // png.rows must hold height * RowBytes bytes. libpng takes one pointer per row and, for an
   // interlaced picture, picks the pixels of each pass out of the full rows itself.
   std::vector<png_bytep> rows(png.height);
   for (int y = 0; y < png.height; y++)
      rows[y] = (png_bytep)&png.rows[y * RowBytes(png)];
   png_write_image(writer, rows.data());
   png_write_end(writer, nullptr);
   png_destroy_write_struct(&writer, &info);
   std::fclose(file);
}

RgbaImage MakeImage(int width, int height, unsigned seed)
{
   RgbaImage image = {width, height, {}};
   image.rgba.resize(size_t(width) * height * 4);
   unsigned state = seed * 2654435761u + 1;
   for (size_t i = 0; i < image.rgba.size(); i++) {
      // A linear congruential generator, wrapping at 32 bits. Its low bits repeat after a few
      // steps, so the channels take bits 16 to 23. The state also advances for alpha bytes, which
      // are fixed at 255.
      state = state * 1103515245u + 12345u;
      image.rgba[i] = i % 4 == 3 ? 255 : (unsigned char)(state >> 16);
   }
   return image;
}

std::vector<unsigned char> ReadBytes(const std::string &path)
{
   std::ifstream file(path, std::ios::binary);
   return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

std::string Base64(const std::vector<unsigned char> &bytes)
{
   static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
   std::string text;
   for (size_t i = 0; i < bytes.size(); i += 3) {
      // Three bytes form a 24-bit group, cut into four 6-bit digits. Bytes past the end count as
      // zero and their digits become '='. The single byte 77 gives digits 19 and 16, so the text
      // is "TQ==".
      unsigned group = unsigned(bytes[i]) << 16;
      if (i + 1 < bytes.size())
         group |= unsigned(bytes[i + 1]) << 8;
      if (i + 2 < bytes.size())
         group |= bytes[i + 2];
      text += digits[group >> 18 & 63];
      text += digits[group >> 12 & 63];
      text += i + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
      text += i + 2 < bytes.size() ? digits[group & 63] : '=';
   }
   return text;
}

std::vector<unsigned char> GidBytes(const std::vector<uint32_t> &gids)
{
   std::vector<unsigned char> bytes;
   for (uint32_t gid : gids) {
      // Shifting puts the low byte first whatever the host's byte order: 0x01020304 becomes 4, 3,
      // 2, 1.
      for (int shift = 0; shift < 32; shift += 8)
         bytes.push_back((unsigned char)(gid >> shift));
   }
   return bytes;
}

// zlib and gzip through deflate, which writes either header.
static std::vector<unsigned char> Deflate(const std::vector<unsigned char> &bytes, int window)
{
   z_stream stream = {};
   EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, window, 8, Z_DEFAULT_STRATEGY), Z_OK);
   // The single deflate call below must finish the stream, so the buffer has to hold the worst
   // case from the start. It is cut to total_out afterwards.
   std::vector<unsigned char> packed(deflateBound(&stream, bytes.size()) + 32);
   stream.next_in = (Bytef *)bytes.data();
   stream.avail_in = uInt(bytes.size());
   stream.next_out = packed.data();
   stream.avail_out = uInt(packed.size());
   EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
   packed.resize(stream.total_out);
   deflateEnd(&stream);
   return packed;
}

std::vector<unsigned char> Pack(const std::string &method, const std::vector<unsigned char> &bytes)
{
   if (method == "zlib")
      return Deflate(bytes, 15);
   // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
   if (method == "gzip")
      return Deflate(bytes, 15 + 16);
#ifdef LEDGE_HAVE_ZSTD
   if (method == "zstd") {
      std::vector<unsigned char> packed(ZSTD_compressBound(bytes.size()));
      size_t size = ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(), 3);
      EXPECT_FALSE(ZSTD_isError(size));
      packed.resize(size);
      return packed;
   }
#endif
   // Any other method returns the bytes unpacked, and so does "zstd" in a build without
   // LEDGE_HAVE_ZSTD.
   return bytes;
}

std::string MakeDir(const std::string &name)
{
   std::string path = TempPath(name);
   // Tests reuse names within one process, so what an earlier use left behind is removed first.
   std::filesystem::remove_all(path);
   std::filesystem::create_directories(path);
   return path;
}

void WriteText(const std::string &path, const std::string &text)
{
   std::ofstream file(path, std::ios::binary);
   file << text;
   EXPECT_TRUE(file.good()) << path;
}

bool HasMatch(const std::string &text, const std::string &pattern)
{
   // The pattern is a regular expression throughout, so a dot in a path put into it matches any
   // character.
   return std::regex_search(text, std::regex(pattern));
}

// Plane 1 counts up, plane 2 down, plane 3 steps by 37: each plane holds
// every byte value once in a 16x16 map, each in its own order.
MapFile MakeMap(int width, int height)
{
   MapFile map = {width, height, {}, {}, {}};
   for (int i = 0; i < width * height; i++) {
      map.entity.push_back((unsigned char)i);
      // Past 255 cells the difference turns negative and the cast wraps it: cell 256 holds 255
      // again.
      map.slope.push_back((unsigned char)(255 - i));
      // 37 is odd and so shares no factor with 256, which is why 256 steps in a row repeat no
      // value. Cell 7 gives 270, stored as 14.
      map.foreground.push_back((unsigned char)(i * 37 + 11));
   }
   return map;
}

bool HasTiled(void)
{
   return std::system("command -v tiled >/dev/null 2>&1") == 0;
}

// Tiled needs no display with Qt's offscreen platform; its chatter on
// standard error is not wanted in the tests' output.
int RunTiled(const std::string &arguments)
{
   std::string command = "QT_QPA_PLATFORM=offscreen tiled " + arguments + " >/dev/null 2>&1";
   // On POSIX this is a wait status, not the bare exit code: 0 means success, but an exit code of
   // 1 comes back as 256 on Linux.
   return std::system(command.c_str());
}

MapFile MakeLevel(int width, int height)
{
   MapFile map = MakeMap(width, height);
   // Cells 1, 4, 7 and so on are solid, counted through the whole map and not per row.
   for (size_t i = 0; i < map.slope.size(); i++)
      map.slope[i] = (unsigned char)(i % 3 == 1);
   return map;
}

std::string TsxText(const std::string &name, int tilecount)
{
   // The image size and column count are fixed, so only a tilecount of 256 describes the full
   // 16x16 grid.
   return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.10\" name=\"" + name +
          "\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"" + std::to_string(tilecount) +
          "\" columns=\"16\">\n <image source=\"" + name + ".png\" width=\"256\" height=\"256\"/>\n</tileset>\n";
}

void WriteGameTilesets(const std::string &dir)
{
   // dir must already exist. The PNG files these tilesets name are not written here.
   WriteText(dir + "/tiles.tsx", TsxText("tiles", 256));
   WriteText(dir + "/collision.tsx", TsxText("collision", 256));
}

// ---------------------------------------------------------------------------
// WriteGoodDataDir
// A 20x15 map, a tile set, a 640x240 background and every sprite set with
// exactly the frames its animation uses, in small 3x4 frames.
// ---------------------------------------------------------------------------
std::string WriteGoodDataDir(const std::string &name)
{
   std::string dir = MakeDir(name);
   EXPECT_EQ(MakeParentDirs(DataPathIn(dir, LevelMapPath)), "");
   EXPECT_EQ(WriteDataFile(DataPathIn(dir, LevelMapPath), EncodeMapFile(MakeMap(20, 15))), "");
   EXPECT_EQ(WriteDataFile(DataPathIn(dir, TileSetPath), std::vector<unsigned char>(TILE_FILE_BYTES, 7)), "");
   std::vector<unsigned char> pcx;
   // 640x240 is the smallest background that the check accepts.
   EXPECT_EQ(EncodePcx("background", MakeImage(640, 240, 1), pcx), "");
   EXPECT_EQ(WriteDataFile(DataPathIn(dir, BackgroundPath), pcx), "");
   for (const AnimationFile &row : TovarickFiles) {
      // lastframe is an index, so there is one frame more than it says. A 3x4 frame at 3 bytes a
      // pixel takes 36 bytes, so a lastframe of 10 needs 11 * 36 = 396.
      SpriteSetFile set = {row.lastframe, 3, 4, std::vector<unsigned char>((row.lastframe + 1) * 36, 9)};
      EXPECT_EQ(MakeParentDirs(DataPathIn(dir, row.path)), "");
      EXPECT_EQ(WriteDataFile(DataPathIn(dir, row.path), EncodeSpriteSetFile(set)), "");
   }
   return dir;
}

ToolRun RunTool(std::vector<std::string> words)
{
   // The name goes in before any pointer is taken, as inserting moves the strings. argv then
   // points into words, which must stay unchanged until the tool returns.
   words.insert(words.begin(), "ledge-asset");
   std::vector<char *> argv;
   for (std::string &word : words)
      argv.push_back(&word[0]);
   argv.push_back(nullptr);
   std::ostringstream out, err;
   // The count leaves out the closing null: {"check", dir} gives 3 arguments and 4 pointers.
   int status = RunAssetTool(int(words.size()), argv.data(), out, err);
   return {status, out.str(), err.str()};
}

// The alarm ends a run that hangs; the death test then fails on the signal.
void RunToolGuarded(const std::vector<std::string> &words)
{
   alarm(10);
   ToolRun run = RunTool(words);
   // The death test matches its pattern against the child's standard error, so the text caught by
   // RunTool is printed there.
   std::fprintf(stderr, "%s", run.err.c_str());
   std::fflush(stderr);
   // _Exit skips the atexit handlers and static destructors inherited from the parent test.
   std::_Exit(run.status);
}
