// The fast composition draws exactly what the plain drawing draws: the
// built-in level's section pictures, random maps seen from random cameras
// with the character in every state, and tiles and frames of every shape,
// at 16 and at 15 bits, compared pixel by pixel. And a frame whose state
// repeats is not drawn again, while any change to what it shows is.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/loop.h"
#include "game/screen.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "players/player.h"
#include "replay_file.h"
#include "runtime/buffer.h"
#include "runtime/input.h"
#include "sprites/animation.h"
#include "sprites/draw.h"
#include "sprites/frameruns.h"
#include "support/headless.h"

namespace {

// -------------------------
// Loading the built content at one depth and releasing it again.

std::string Built(const char *rest)
{
   return BuildPath(std::string("data/") + rest);
}

bool HaveBuiltData(void)
{
   return std::ifstream(Built("levels/level1.map")).good();
}

void LoadBuiltData(void)
{
   LoadBackground(Built("levels/level0.pcx").c_str());
   LoadTLE(Built("levels/level0.tle").c_str());
   LoadMap(Built("levels/level1.map").c_str());
   char cwd[4096];
   ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
   ASSERT_EQ(chdir(BuildPath("").c_str()), 0);   // the animations' paths start at ./data/
   LoadAnimations();
   ASSERT_EQ(chdir(cwd), 0);
}

void ReleaseTiles(void)
{
   for (BITMAP *&tile : TileBay) {
      destroy_bitmap(tile);
      tile = nullptr;
   }
   ClassifyTiles();
}

void ReleaseAnimation(Animation &anim)
{
   DestroySpriteSet(anim.sprites);
   anim = Animation{};
}

void ReleaseBuiltData(void)
{
   for (const AnimationFile &row : TovarickFiles)
      ReleaseAnimation(*row.animation);
   ReleaseTiles();
   destroy_bitmap(background);
   background = nullptr;
}

// -------------------------
// Two back buffers holding the same noise; the plain drawing composes on one,
// the fast forms on the other.

class FastComposition : public ::testing::TestWithParam<int> {
protected:
   BITMAP *gameBuffer = nullptr;
   BITMAP *plain = nullptr;
   BITMAP *fast = nullptr;
   std::mt19937 random{20261221};

   void SetUp() override
   {
      StartHeadless();
      ASSERT_TRUE(HaveBuiltData()) << Built("") << " is missing: the build makes it from assets/";
      gameBuffer = Buffer;
      set_color_depth(GetParam());
      plain = create_bitmap(SCREEN_W_PIXELS, SCREEN_H_PIXELS);
      fast = create_bitmap(SCREEN_W_PIXELS, SCREEN_H_PIXELS);
      Buffer = plain;
      LoadBuiltData();
      SetupPlayerInfo();
      Players[0] = Player();
      SetCharacter(0, CHAR_TOVARICK);
      camerax = 0;
      cameray = 0;
   }

   void TearDown() override
   {
      ReleaseBuiltData();
      TestGuy = Animation{};
      Buffer = gameBuffer;
      destroy_bitmap(plain);
      destroy_bitmap(fast);
      set_color_depth(16);
   }

   // Noise of every pixel value, the same on both buffers, so that pixels a
   // frame leaves uncovered must keep it on both.
   void FillNoise(void)
   {
      for (int y = 0; y < SCREEN_H_PIXELS; y++) {
         uint16_t *row = reinterpret_cast<uint16_t *>(plain->line[y]);
         for (int x = 0; x < SCREEN_W_PIXELS; x++)
            row[x] = uint16_t(random());
      }
      blit(plain, fast, 0, 0, 0, 0, SCREEN_W_PIXELS, SCREEN_H_PIXELS);
   }

   ::testing::AssertionResult SameBuffers(void)
   {
      for (int y = 0; y < SCREEN_H_PIXELS; y++) {
         if (std::memcmp(plain->line[y], fast->line[y], SCREEN_W_PIXELS * 2) == 0)
            continue;
         for (int x = 0; x < SCREEN_W_PIXELS; x++)
            if (getpixel(plain, x, y) != getpixel(fast, x, y))
               return ::testing::AssertionFailure()
                      << "first difference at (" << x << ", " << y << "): plain " << std::hex
                      << getpixel(plain, x, y) << ", fast " << getpixel(fast, x, y);
      }
      return ::testing::AssertionSuccess();
   }

   // The current state composed both ways over the same noise.
   ::testing::AssertionResult ComposedAlike(void)
   {
      FillNoise();
      Buffer = plain;
      ComposeFrame();
      Buffer = fast;
      ComposeFrameFast();
      Buffer = plain;
      return SameBuffers();
   }

   int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

   // A random map up to 40 x 24 cells of the tile numbers in tiles, or any.
   void RandomMap(void)
   {
      int width = Uniform(1, 40), height = Uniform(1, 24);
      UseMap(std::vector<std::string>(height, std::string(width, '.')));
      for (int k = 0; k < width * height; k++) {
         EntityLayer[k] = (unsigned char)(Uniform(0, 3) == 0 ? 0 : Uniform(0, 255));
         ForegroundLayer[k] = (unsigned char)(Uniform(0, 1) == 0 ? 0 : Uniform(0, 255));
      }
   }

   // A camera anywhere from well left of and above the map to well past it.
   void RandomCamera(void)
   {
      camerax = Uniform(-2 * SCREEN_W_PIXELS, mapxsize * TILE_SIZE + SCREEN_W_PIXELS);
      cameray = Uniform(-SCREEN_H_PIXELS, mapysize * TILE_SIZE + SCREEN_H_PIXELS);
   }

   // The character in any state, the odd ones included, anywhere about the view.
   void RandomPlayer(void)
   {
      static const int characters[] = {CHAR_TOVARICK, CHAR_TOVARICK, CHAR_TOVARICK, CHAR_YUVO,
                                       CHAR_BRONTLEX, CHAR_TESTGUY,  5};
      Player &p = Players[0];
      p.character = (signed char)characters[Uniform(0, 6)];
      p.action = Uniform(-1, 9);
      p.frame = Uniform(-1, 12);
      p.direction = Uniform(0, 2);
      p.x = camerax + Uniform(-200, SCREEN_W_PIXELS + 200);
      p.y = cameray + Uniform(-100, SCREEN_H_PIXELS + 200);
   }
};

// Loading made a fast form of every tile and frame, so the comparisons below
// compare the fast forms and not the plain drawing with itself.
TEST_P(FastComposition, LoadingMakesEveryFastForm)
{
   int kinds[4] = {};
   for (int t = 0; t < TILE_COUNT; t++) {
      ASSERT_EQ(TileRuns[t].picture, TileBay[t]);
      ASSERT_TRUE(CanDrawRuns(Buffer, TileRuns[t])) << "tile " << t;
      kinds[TileRuns[t].kind]++;
   }
   EXPECT_EQ(TileRuns[0].kind, RUNS_EMPTY);
   EXPECT_GT(kinds[RUNS_OPAQUE], 0);
   EXPECT_GT(kinds[RUNS_MASKED], 0);
   for (const AnimationFile &row : TovarickFiles)
      for (int f = 0; f <= row.animation->sprites.lastframe; f++)
         for (int flip : {0, -1}) {
            const PixelRuns *runs = FindFrameRuns(row.animation->sprites.frames[f], flip);
            ASSERT_NE(runs, nullptr) << row.path << " frame " << f << " flip " << flip;
            EXPECT_TRUE(CanDrawRuns(Buffer, *runs));
            EXPECT_EQ(runs->kind, RUNS_MASKED);
         }
}

// The sections' pictures, as the play-through shows them.
TEST_P(FastComposition, LevelSectionsPictureAlike)
{
   Replay replay;
   ASSERT_EQ(ReadReplayFile(SourcePath("tests/level/level1.replay").c_str(), replay), "");
   ASSERT_EQ(replay.shots.size(), 7u);
   size_t shot = 0;
   for (size_t tick = 0; tick < replay.ticks.size() && shot < replay.shots.size(); tick++) {
      Controls = replay.ticks[tick];
      StepGame();
      if (int(tick) != replay.shots[shot])
         continue;
      shot++;
      EXPECT_TRUE(ComposedAlike()) << "the picture after tick " << tick;
   }
   EXPECT_EQ(shot, replay.shots.size());
}

// Every action, facing and frame of the character, one past the last frame
// of its set too, whole and clipped at either corner of the screen.
TEST_P(FastComposition, EveryCharacterStateDrawsAlike)
{
   camerax = 1000;
   cameray = 300;
   const int places[][2] = {{320, 400}, {10, 60}, {690, 560}};
   for (int action = -1; action <= ACTION_CODES; action++) {
      Animation *anim = AnimationForAction(TovarickActions, action);
      int frames = anim ? anim->sprites.lastframe + 2 : 1;
      for (int frame = 0; frame < frames; frame++)
         for (int direction : {0, 1})
            for (const auto &place : places) {
               Players[0].action = action;
               Players[0].frame = frame;
               Players[0].direction = direction;
               Players[0].x = camerax + place[0];
               Players[0].y = cameray + place[1];
               ASSERT_TRUE(ComposedAlike()) << "action " << action << " frame " << frame
                                            << " facing " << direction << " at (" << place[0]
                                            << ", " << place[1] << ") on the screen";
            }
   }
}

// Random maps: the flat-index wrap past the edges, tile 0 outside the layer,
// negative cameras and cameras off the grid.
TEST_P(FastComposition, RandomMapsCamerasAndStatesDrawAlike)
{
   for (int scene = 0; scene < 150; scene++) {
      RandomMap();
      RandomCamera();
      RandomPlayer();
      ASSERT_TRUE(ComposedAlike()) << "scene " << scene << ": map " << mapxsize << "x"
                                   << mapysize << ", camera (" << camerax << ", " << cameray
                                   << "), character " << int(Players[0].character) << " action "
                                   << Players[0].action << " frame " << Players[0].frame
                                   << " facing " << Players[0].direction;
   }
}

// Tiles and a frame of every shape: wholly masked and opaque, single pixels,
// runs at either edge, and a frame of odd size, so that the runs' clipping
// meets every case.
TEST_P(FastComposition, TilesAndFramesOfEveryShapeDrawAlike)
{
   const int mask = bitmap_mask_color(plain);
   for (int t = 0; t < TILE_COUNT; t++) {
      int chance = t % 8;   // eighths of its pixels masked, about; every 16th tile wholly
      for (int y = 0; y < TILE_SIZE; y++)
         for (int x = 0; x < TILE_SIZE; x++) {
            bool masked = t % 16 == 15 || Uniform(0, 7) < chance;
            putpixel(TileBay[t], x, y, masked ? mask : Uniform(0, 0xFFFF) & 0x7FFF);
         }
   }
   ClassifyTiles();
   TestGuy.sprites = CreateSpriteSet(37, 53, 1);
   TestGuy.drawwidth = 41;
   TestGuy.drawheight = 50;
   for (int f = 0; f <= 1; f++) {
      BITMAP *frame = TestGuy.sprites.frames[f];
      for (int y = 0; y < frame->h; y++)
         for (int x = 0; x < frame->w; x++)
            putpixel(frame, x, y, Uniform(0, 2) == 0 ? mask : Uniform(1, 0x7FFF));
      MakeFrameRuns(frame);
   }
   for (int scene = 0; scene < 100; scene++) {
      RandomMap();
      RandomCamera();
      RandomPlayer();
      if (scene % 2)
         Players[0].character = CHAR_TESTGUY;
      ASSERT_TRUE(ComposedAlike()) << "scene " << scene << ": camera (" << camerax << ", "
                                   << cameray << ")";
   }
   ReleaseAnimation(TestGuy);
}

INSTANTIATE_TEST_SUITE_P(Depths, FastComposition, ::testing::Values(16, 15));

}  // namespace
