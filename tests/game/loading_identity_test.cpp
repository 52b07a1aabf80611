// The tile set and the sprite sets as the loaders store them, through the
// bitmaps' line pointers, against the plain library calls (putpixel of
// makecol, and stretch_blit for the tiles), at 16 and at 15 bits: every
// pixel of every bitmap, for the built data and for files that hold every
// byte value in every channel.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "level/tiles.h"
#include "runtime/paths.h"
#include "sprites/animation.h"
#include "support/headless.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Bytes in which red, green and blue each take every value 0 to 255.
Bytes EveryValue(size_t count)
{
   Bytes bytes(count);
   for (size_t i = 0; i < count; i++)
      bytes[i] = (unsigned char)((i * 37 + i / 768) % 256);
   return bytes;
}

std::string DataFile(const char *gamepath)
{
   return BuildPath(std::string("data/") + (gamepath + std::string(DATA_DIR).size()));
}

::testing::AssertionResult SamePixels(BITMAP *fast, BITMAP *plain)
{
   if (fast->w != plain->w || fast->h != plain->h ||
       bitmap_color_depth(fast) != bitmap_color_depth(plain))
      return ::testing::AssertionFailure() << "sizes or depths differ";
   for (int y = 0; y < plain->h; y++)
      for (int x = 0; x < plain->w; x++)
         if (getpixel(fast, x, y) != getpixel(plain, x, y))
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
   return ::testing::AssertionSuccess();
}

// The tile set the plain way: a 16x16 scratch bitmap a tile, doubled.
std::vector<BITMAP *> PlainTiles(const Bytes &rgb)
{
   std::vector<BITMAP *> tiles;
   BITMAP *scratch = create_bitmap(16, 16);
   const unsigned char *pixel = rgb.data();
   for (int t = 0; t < TILE_COUNT; t++) {
      for (int x = 0; x < 16; x++)
         for (int y = 0; y < 16; y++, pixel += 3)
            putpixel(scratch, x, y, makecol(pixel[0], pixel[1], pixel[2]));
      tiles.push_back(create_bitmap(32, 32));
      stretch_blit(scratch, tiles.back(), 0, 0, 16, 16, 0, 0, 32, 32);
   }
   destroy_bitmap(scratch);
   return tiles;
}

// A sprite set the plain way: putpixel of makecol, column by column.
std::vector<BITMAP *> PlainFrames(const SpriteSetFile &file)
{
   std::vector<BITMAP *> frames;
   const unsigned char *pixel = file.rgb.data();
   for (int f = 0; f <= file.lastframe; f++) {
      frames.push_back(create_bitmap(file.width, file.height));
      for (int x = 0; x < file.width; x++)
         for (int y = 0; y < file.height; y++, pixel += 3)
            putpixel(frames.back(), x, y, makecol(pixel[0], pixel[1], pixel[2]));
   }
   return frames;
}

class LoadingIdentity : public ::testing::TestWithParam<int> {
protected:
   void SetUp() override
   {
      StartHeadless();
      set_color_depth(GetParam());
   }
   void TearDown() override { set_color_depth(16); }
};

TEST_P(LoadingIdentity, TileSetsMatchThePlainCalls)
{
   std::vector<Bytes> sets = {EveryValue(TILE_FILE_BYTES)};
   Bytes built;
   ASSERT_EQ(ReadTileSetFile(DataFile(TileSetPath).c_str(), built), "");
   sets.push_back(built);
   for (const Bytes &rgb : sets) {
      BITMAP *fast[TILE_COUNT];
      ASSERT_EQ(MakeTileBay("tiles", rgb, fast), "");
      std::vector<BITMAP *> plain = PlainTiles(rgb);
      for (int t = 0; t < TILE_COUNT; t++) {
         EXPECT_TRUE(SamePixels(fast[t], plain[t])) << "tile " << t;
         destroy_bitmap(fast[t]);
         destroy_bitmap(plain[t]);
      }
   }
}

TEST_P(LoadingIdentity, SpriteSetsMatchThePlainCalls)
{
   std::vector<SpriteSetFile> files = {{2, 13, 7, EveryValue(3 * 3 * 13 * 7)},
                                       {0, 97, 61, EveryValue(3 * 97 * 61)}};
   for (const AnimationFile &row : TovarickFiles) {
      SpriteSetFile file;
      ASSERT_EQ(ReadSpriteSetFile(DataFile(row.path).c_str(), file), "");
      files.push_back(file);
   }
   for (const SpriteSetFile &file : files) {
      SpriteSet fast;
      ASSERT_EQ(MakeSpriteSet("set", file, fast), "");
      std::vector<BITMAP *> plain = PlainFrames(file);
      for (int f = 0; f <= file.lastframe; f++) {
         EXPECT_TRUE(SamePixels(fast.frames[f], plain[f])) << "frame " << f;
         destroy_bitmap(plain[f]);
      }
      DestroySpriteSet(fast);
   }
}

INSTANTIATE_TEST_SUITE_P(Depths, LoadingIdentity, ::testing::Values(16, 15));

}  // namespace
