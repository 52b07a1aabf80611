// The map file read byte by byte, its faults, and ChangeTile's bounds.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "level/map.h"
#include "runtime/datafile.h"
#include "support/headless.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// The bytes of a map file: the two sizes, then the three planes and any trailer as given.
Bytes MapBytes(int width, int height, const Bytes &planes)
{
   Bytes bytes;
   AppendInt32LE(bytes, width);
   AppendInt32LE(bytes, height);
   bytes.insert(bytes.end(), planes.begin(), planes.end());
   return bytes;
}

Bytes Layer(const unsigned char *layer, int cells)
{
   return Bytes(layer, layer + cells);
}

// The one stderr line of a fatal fault in a file.
std::string FaultLine(const std::string &path, const std::string &fault)
{
   return "^ledge: " + path + ": [^\n]*" + fault + "[^\n]*\n$";
}

// ---------------------------------------------------------------------------
// Loading: every byte of the file lands where the format puts it.

TEST(MapFile, TwoByOneMapSplitsIntoThePlanesInFileOrder)
{
   std::string path = WriteTempFile("two_by_one.map", MapBytes(2, 1, {'A', 'B', 'C', 'D', 'E', 'F'}));
   LoadMap(path.c_str());
   EXPECT_EQ(mapxsize, 2);
   EXPECT_EQ(mapysize, 1);
   EXPECT_EQ(Layer(EntityLayer, 2), (Bytes{'A', 'B'}));
   EXPECT_EQ(Layer(SlopeTable, 2), (Bytes{'C', 'D'}));
   EXPECT_EQ(Layer(ForegroundLayer, 2), (Bytes{'E', 'F'}));
}

// Plane p's byte k; over 256 cells or more every value 0..255 appears in
// every plane, each plane shifted so that a swap of planes shows.
unsigned char PlaneByte(int plane, int64_t k)
{
   return (unsigned char)((k * 7 + plane * 85) % 256);
}

struct SizeCase {
   int width, height;   // cells; their bytes in the header include 10, 13, 26, 0 and 255
   int trailer;         // bytes after the third plane, which must be ignored
};

void PrintTo(const SizeCase &c, std::ostream *os)
{
   *os << c.width << "x" << c.height << " + " << c.trailer;
}

class MapSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MapSizes, EveryByteIsReadUnchanged)
{
   const SizeCase &c = GetParam();
   int cells = c.width * c.height;
   Bytes planes;
   for (int plane = 0; plane < 3; plane++)
      for (int k = 0; k < cells; k++)
         planes.push_back(PlaneByte(plane, k));
   for (int k = 0; k < c.trailer; k++)
      planes.push_back((unsigned char)(k % 2 ? 26 : 1));
   std::string path = WriteTempFile("sizes.map", MapBytes(c.width, c.height, planes));
   LoadMap(path.c_str());
   ASSERT_EQ(mapxsize, c.width);
   ASSERT_EQ(mapysize, c.height);
   const unsigned char *layers[3] = {EntityLayer, SlopeTable, ForegroundLayer};
   for (int plane = 0; plane < 3; plane++)
      for (int k = 0; k < cells; k++)
         ASSERT_EQ(layers[plane][k], PlaneByte(plane, k)) << "plane " << plane << " byte " << k;
}

INSTANTIATE_TEST_SUITE_P(
   HeaderBytes, MapSizes,
   ::testing::Values(SizeCase{16, 16, 0},        // 0x10 0x10: every value in the planes
                     SizeCase{10, 13, 0},        // line feed and carriage return as sizes
                     SizeCase{26, 10, 3},        // the old end-of-file mark, then a trailer
                     SizeCase{0x0D0A, 1, 0},     // 0A 0D 00 00
                     SizeCase{255, 129, 0},      // FF: the top bit of a low byte
                     SizeCase{0xFF01, 1, 0},     // 01 FF 00 00
                     SizeCase{1, 0x1A0A, 5},     // 0A 1A 00 00 as the height
                     SizeCase{256, 2, 1000}));   // 00 01 00 00: a zero low byte

// ---------------------------------------------------------------------------
// Faults: the program stops with one line naming the file.

TEST(MapFileDeathTest, MissingOrUnreadableFileIsNamed)
{
   std::string missing = TempPath("no_such.map");
   EXPECT_EXIT(LoadMap(missing.c_str()), ::testing::ExitedWithCode(1),
               FaultLine(missing, "cannot open"));
   std::string directory = TempPath("");
   EXPECT_EXIT(LoadMap(directory.c_str()), ::testing::ExitedWithCode(1),
               FaultLine(directory, "cannot read"));
}

struct BadMap {
   const char *name;
   int width, height;   // the header; ignored when header is false
   bool header;         // false: the file is just the bytes of size filler
   int filler;          // bytes after the header
   const char *fault;
};

void PrintTo(const BadMap &c, std::ostream *os)
{
   *os << c.name;
}

class MapFaults : public ::testing::TestWithParam<BadMap> {};

TEST_P(MapFaults, StopsWithTheFileNamed)
{
   const BadMap &c = GetParam();
   Bytes bytes = c.header ? MapBytes(c.width, c.height, Bytes(c.filler, 1)) : Bytes(c.filler, 1);
   std::string path = WriteTempFile(std::string(c.name) + ".map", bytes);
   EXPECT_EXIT(LoadMap(path.c_str()), ::testing::ExitedWithCode(1), FaultLine(path, c.fault));
}

INSTANTIATE_TEST_SUITE_P(
   BadFiles, MapFaults,
   ::testing::Values(
      BadMap{"empty", 0, 0, false, 0, "8-byte map header"},
      BadMap{"seven_bytes", 0, 0, false, 7, "8-byte map header"},
      BadMap{"zero_width", 0, 5, true, 30, "not positive"},
      BadMap{"zero_height", 5, 0, true, 30, "not positive"},
      BadMap{"zero_both", 0, 0, true, 0, "not positive"},
      BadMap{"negative_width", -1, 5, true, 30, "not positive"},
      BadMap{"negative_height", 3, -2, true, 30, "not positive"},
      BadMap{"most_negative", INT_MIN, 1, true, 30, "not positive"},
      BadMap{"header_only", 2, 1, true, 0, "needs 14"},
      BadMap{"one_byte_short", 2, 1, true, 5, "needs 14"},
      BadMap{"last_plane_missing", 4, 4, true, 32, "needs 56"},
      // 65536 x 65537 cells is 65536 in 32 bits: the file holds that many, not the map
      BadMap{"product_wraps", 65536, 65537, true, 3 * 65536, "4295032832 cells, at most 2147483647"},
      // 3 x 715827883 passes 2^31, and so does its pixel width
      BadMap{"three_planes_wrap", 715827883, 1, true, 6, "too large: at most 67108863 cells across"},
      // 8 + 3 w h wraps 64 bits' worth of care: a short file, never an allocation
      BadMap{"largest", INT_MAX, INT_MAX, true, 0, "too large"},
      BadMap{"two_billion", 2000000000, 2000000000, true, 0, "too large"},
      // pixel width or height past an int, though the cells would fit
      BadMap{"too_wide", 67108864, 1, true, 0, "67108864x1 is too large: at most 67108863"},
      BadMap{"too_high", 1, 67108864, true, 0, "1x67108864 is too large: at most 67108863"},
      // the widest and highest map whose pixels fit: refused only for the bytes it lacks
      BadMap{"widest", 67108863, 1, true, 3, "needs 201326597"},
      BadMap{"highest", 1, 67108863, true, 3, "needs 201326597"},
      BadMap{"most_cells", 46340, 46341, true, 0, "needs 6442325828"}),
   [](const ::testing::TestParamInfo<BadMap> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// ChangeTile: one EntityLayer byte in the grid, nothing anywhere else.

class ChangeTileBounds : public ::testing::Test {
protected:
   enum { W = 3, H = 4, GUARD = 64, FILL = 0xAA };
   // Each layer sits between guard bytes, so a write outside it shows too.
   Bytes entity = Bytes(W * H + 2 * GUARD, FILL);
   Bytes slope = Bytes(W * H + 2 * GUARD, FILL);
   Bytes front = Bytes(W * H + 2 * GUARD, FILL);
   unsigned char *saved[3];
   int savedw, savedh;

   void SetUp() override
   {
      saved[0] = EntityLayer;
      saved[1] = SlopeTable;
      saved[2] = ForegroundLayer;
      savedw = mapxsize;
      savedh = mapysize;
      mapxsize = W;
      mapysize = H;
      EntityLayer = entity.data() + GUARD;
      SlopeTable = slope.data() + GUARD;
      ForegroundLayer = front.data() + GUARD;
   }
   void TearDown() override
   {
      EntityLayer = saved[0];
      SlopeTable = saved[1];
      ForegroundLayer = saved[2];
      mapxsize = savedw;
      mapysize = savedh;
   }
};

TEST_F(ChangeTileBounds, CellsInTheGridChangeOneEntityByte)
{
   struct { int x, y, tile, index; unsigned char stored; } cases[] = {
      {0, 0, 5, 0, 5},
      {2, 0, 0, 2, 0},             // the last column: not row 1
      {0, 1, 255, 3, 255},
      {W - 1, H - 1, 7, W * H - 1, 7},   // the last byte of the layer
      {1, 2, 0x1FF, 7, 0xFF},      // stored as one byte
      {1, 2, 300, 7, 44},
   };
   for (const auto &c : cases) {
      Bytes want = entity;
      want[GUARD + c.index] = c.stored;
      Bytes slopeBefore = slope, frontBefore = front;
      ChangeTile(c.x, c.y, c.tile);
      EXPECT_EQ(entity, want) << "(" << c.x << ", " << c.y << ")";
      EXPECT_EQ(slope, slopeBefore);
      EXPECT_EQ(front, frontBefore);
   }
}

TEST_F(ChangeTileBounds, CellsOutsideTheGridChangeNothing)
{
   struct { int x, y; } cases[] = {
      {W, 0}, {0, H}, {W, H}, {INT_MAX, 0},
      {-1, 0}, {0, -1}, {-1, -1},
      {-1, 1}, {-3, 2},   // flat index inside the layer
      {2, -1}, {INT_MIN, INT_MIN},
   };
   Bytes before[3] = {entity, slope, front};
   for (const auto &c : cases) {
      ChangeTile(c.x, c.y, 9);
      EXPECT_EQ(entity, before[0]) << "(" << c.x << ", " << c.y << ")";
      EXPECT_EQ(slope, before[1]);
      EXPECT_EQ(front, before[2]);
   }
}

}  // namespace
