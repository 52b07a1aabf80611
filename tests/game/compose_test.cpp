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
#include <utility>
#include <vector>

#include "game/loop.h"
#include "game/screen.h"
#include "level/camera.h"
#include "level/layerform.h"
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
      ReleaseAnimation(TestGuy);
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

   // A random map larger than the screen, seen from a camera inside it.
   void RandomMapSeenFromInside(void)
   {
      int width = Uniform(VIEW_COLS + 1, 70), height = Uniform(VIEW_ROWS + 1, 40);
      UseMap(std::vector<std::string>(height, std::string(width, '.')));
      for (int k = 0; k < width * height; k++) {
         EntityLayer[k] = (unsigned char)(Uniform(0, 2) == 0 ? 0 : Uniform(0, 255));
         ForegroundLayer[k] = (unsigned char)(Uniform(0, 3) == 0 ? Uniform(0, 255) : 0);
      }
      camerax = Uniform(0, width * TILE_SIZE - SCREEN_W_PIXELS);
      cameray = Uniform(0, height * TILE_SIZE - SCREEN_H_PIXELS);
      RandomPlayer();
   }

   // The whole-level form of layer can draw what the camera sees of it.
   bool FormDraws(const unsigned char *layer)
   {
      static LayerForm form;
      return PrepareLayerForm(form, layer, camerax, cameray, GetParam()) == -1;
   }

   // A random map, camera and character state at once.
   void RandomScene(void)
   {
      RandomMap();
      RandomCamera();
      RandomPlayer();
   }

   std::string Described(void)
   {
      const Player &p = Players[0];
      return "map " + std::to_string(mapxsize) + "x" + std::to_string(mapysize) + ", camera (" +
             std::to_string(camerax) + ", " + std::to_string(cameray) + "), character " +
             std::to_string(p.character) + " action " + std::to_string(p.action) + " frame " +
             std::to_string(p.frame) + " facing " + std::to_string(p.direction) + " at (" +
             std::to_string(p.x - camerax) + ", " + std::to_string(p.y - cameray) + ")";
   }

   // Every pixel of bitmap random, the mask colour in about eighths of them.
   void PaintRandom(BITMAP *bitmap, int eighths)
   {
      const int mask = bitmap_mask_color(bitmap);
      for (int y = 0; y < bitmap->h; y++)
         for (int x = 0; x < bitmap->w; x++)
            putpixel(bitmap, x, y, Uniform(0, 7) < eighths ? mask : Uniform(0, 0x7FFF));
   }

   // A new painted tile in TileBay[t], made before the old one is released
   // so that it cannot take the old one's place.
   void ReplaceTile(int t)
   {
      BITMAP *tile = create_bitmap(TILE_SIZE, TILE_SIZE);
      PaintRandom(tile, t % 16 == 15 ? 8 : t % 8);
      std::swap(TileBay[t], tile);
      destroy_bitmap(tile);
   }

   // ------------------------------------------------------------------------
   // PaintPictures
   // New tiles, every 16th wholly masked and the others masked in 0 to 7
   // eighths of their pixels; two TestGuy frames of 37x53 for a 41x50 box;
   // a 1400x470 background. With fastforms, their runs are made as loading
   // makes them; without, every third tile and the frames are put in place
   // after that and have none.
   // ------------------------------------------------------------------------
   void PaintPictures(bool fastforms)
   {
      for (int t = 0; t < TILE_COUNT; t++)
         ReplaceTile(t);
      ClassifyTiles();
      TestGuy.sprites = CreateSpriteSet(37, 53, 1);
      TestGuy.drawwidth = 41;
      TestGuy.drawheight = 50;
      for (int f = 0; f <= 1; f++) {
         PaintRandom(TestGuy.sprites.frames[f], 3);
         if (fastforms)
            MakeFrameRuns(TestGuy.sprites.frames[f]);
      }
      BITMAP *picture = create_bitmap(1400, 470);
      PaintRandom(picture, 0);
      std::swap(background, picture);
      destroy_bitmap(picture);
      for (int t = 0; t < TILE_COUNT && !fastforms; t += 3)
         ReplaceTile(t);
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
   ASSERT_EQ(replay.shots.size(), 12u);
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
      RandomScene();
      ASSERT_TRUE(ComposedAlike()) << "scene " << scene << ": " << Described();
   }
}

// Random maps seen from inside, where the layers are drawn from their
// whole-level forms: on the built tiles and on tiles of every shape.
TEST_P(FastComposition, RandomMapsSeenFromInsideDrawAlike)
{
   for (bool painted : {false, true}) {
      if (painted)
         PaintPictures(true);
      for (int scene = 0; scene < 60; scene++) {
         RandomMapSeenFromInside();
         ASSERT_TRUE(FormDraws(EntityLayer) && FormDraws(ForegroundLayer)) << Described();
         ASSERT_TRUE(ComposedAlike()) << "scene " << scene << ": " << Described();
      }
   }
}

// Where the whole-level form draws: only where every cell drawn is the map's
// own by its column and row.
TEST_P(FastComposition, WholeLevelFormOnlyInsideTheMap)
{
   const int right = mapxsize * TILE_SIZE - SCREEN_W_PIXELS;
   const int bottom = mapysize * TILE_SIZE - SCREEN_H_PIXELS;
   const struct {
      int x, y;
      bool draws;
   } cameras[] = {
      {0, 0, true},          {right, bottom, true},    {1000, 300, true},  {31, 33, true},
      {-1, 0, false},        {0, -1, false},           {-32, 0, false},    {0, -32, false},
      {right + 1, 0, false}, {0, bottom + 1, false},   {right + 32, 0, false},
   };
   for (const auto &c : cameras) {
      camerax = c.x;
      cameray = c.y;
      EXPECT_EQ(FormDraws(EntityLayer), c.draws) << "camera (" << c.x << ", " << c.y << ")";
      EXPECT_TRUE(ComposedAlike()) << "camera (" << c.x << ", " << c.y << ")";
   }
}

// Changes to the level after its forms are made: cells set by ChangeTile in
// view, at the view's edges and out of view then scrolled to, and a tile
// repainted in place and classified again.
TEST_P(FastComposition, ChangesAfterLoadingDrawAlike)
{
   camerax = 1000;
   cameray = 300;
   ASSERT_TRUE(ComposedAlike());
   const int col = camerax / TILE_SIZE, row = cameray / TILE_SIZE;
   const struct {
      int x, y, tile;
      int scrollx;   // camera x after the change
   } changes[] = {
      {col + 5, row + 5, 0, 1000},       {col + 6, row + 5, 1, 1000},
      {col, row, 17, 1000},              {col + VIEW_COLS, row + VIEW_ROWS, 33, 1000},
      {col + 40, row + 2, 42, 1000 + 40 * TILE_SIZE}, {col + 41, row + 3, 0, 1000 + 40 * TILE_SIZE},
   };
   for (const auto &c : changes) {
      ChangeTile(c.x, c.y, c.tile);
      camerax = c.scrollx;
      ASSERT_TRUE(ComposedAlike()) << "cell (" << c.x << ", " << c.y << ") set to " << c.tile;
   }
   for (int tile : {int(EntityLayer[(row + 1) * mapxsize + col + 1]), 0}) {
      PaintRandom(TileBay[tile], 3);
      ClassifyTiles();
      ASSERT_TRUE(ComposedAlike()) << "tile " << tile << " repainted";
   }
}

// Pictures of every shape, with their fast forms made: tiles wholly masked,
// wholly opaque and between, single pixels and runs at either edge, a frame
// of odd size, a background wider than 1280 and shorter than 480.
TEST_P(FastComposition, PicturesOfEveryShapeDrawAlike)
{
   PaintPictures(true);
   for (int scene = 0; scene < 100; scene++) {
      RandomScene();
      ASSERT_TRUE(ComposedAlike()) << "scene " << scene << ": " << Described();
   }
}

// Pictures put in place by other means have no fast forms: they are drawn
// plainly among the rest, which keep theirs.
TEST_P(FastComposition, PicturesWithoutFastFormsDrawAlike)
{
   PaintPictures(false);
   for (int scene = 0; scene < 30; scene++) {
      RandomScene();
      ASSERT_TRUE(ComposedAlike()) << "scene " << scene << ": " << Described();
   }
}

// ---------------------------------------------------------------------------
// Pictures drawn on in place after their fast forms were made and frames
// composed from them, and the background replaced with its old bitmap
// destroyed: after ForgetComposedFrame the next frame is the plain drawing
// of the pictures as they now stand. Each is tried with the camera inside
// the map (the layers' whole-level forms) and outside it (the tiles' runs),
// the character facing either way (its frames as stored and mirrored).

class ChangedPictures : public FastComposition {
public:
   // Every tile repainted, from wholly opaque to wholly masked.
   void DrawOnTiles(void)
   {
      for (int t = 0; t < TILE_COUNT; t++)
         PaintRandom(TileBay[t], t % 9);
   }

   // No row equal to the one above any more, as every second row was.
   void DrawOnBackground(void) { PaintRandom(background, 0); }

   void DrawOnFrames(void)
   {
      for (const AnimationFile &row : TovarickFiles)
         for (int f = 0; f <= row.animation->sprites.lastframe; f++)
            PaintRandom(row.animation->sprites.frames[f], 3);
   }

   // The old bitmap goes first, so the new one may well take its place.
   void ReplaceBackground(void)
   {
      const int w = background->w, h = background->h;
      destroy_bitmap(background);
      background = create_bitmap(w, h);
      PaintRandom(background, 0);
   }
};

struct PictureChange {
   const char *name;
   void (ChangedPictures::*apply)(void);
};

const PictureChange PictureChanges[] = {
   {"the tiles drawn on", &ChangedPictures::DrawOnTiles},
   {"the background drawn on", &ChangedPictures::DrawOnBackground},
   {"the character's frames drawn on", &ChangedPictures::DrawOnFrames},
   {"the background replaced, the old one destroyed", &ChangedPictures::ReplaceBackground},
};

TEST_P(ChangedPictures, NextFrameAfterForgettingIsThePlainDrawing)
{
   const struct {
      int x, y, direction;
   } views[] = {{1000, 300, 1}, {1000, 300, 0}, {-40, -20, 1}, {-40, -20, 0}};
   for (const PictureChange &change : PictureChanges)
      for (const auto &view : views) {
         SCOPED_TRACE(std::string(change.name) + ", camera (" + std::to_string(view.x) + ", " +
                      std::to_string(view.y) + ") facing " + std::to_string(view.direction));
         camerax = view.x;
         cameray = view.y;
         Players[0].action = ACTION_STANDING;
         Players[0].frame = 0;
         Players[0].direction = view.direction;
         Players[0].x = camerax + 320;
         Players[0].y = cameray + 400;
         Buffer = fast;
         ComposeChangedFrame();
         ASSERT_TRUE(ComposedAlike()) << "before the change";
         (this->*change.apply)();
         ForgetComposedFrame();
         FillNoise();
         Buffer = fast;
         ASSERT_EQ(ComposeChangedFrame(), -1);
         Buffer = plain;
         ComposeFrame();
         ASSERT_TRUE(SameBuffers()) << "the next frame";
         ASSERT_TRUE(ComposedAlike()) << "the fast drawing";
      }
}

INSTANTIATE_TEST_SUITE_P(Depths, ChangedPictures, ::testing::Values(16, 15));

// ---------------------------------------------------------------------------
// A frame whose state repeats the last one composed is not drawn again; any
// change to what it shows is, and the picture is then the plain drawing's.

struct StateChange {
   const char *name;
   void (*apply)(void);
   bool redraws;
};

BITMAP *Swapped = nullptr;   // a picture a change put in place, released after it

void SwapTile(void)
{
   int tile = EntityLayer[15 * mapxsize + 40];
   Swapped = create_bitmap(TILE_SIZE, TILE_SIZE);
   clear_to_color(Swapped, makecol(255, 255, 0));
   std::swap(TileBay[tile], Swapped);
}

void SwapBackground(void)
{
   Swapped = create_bitmap(background->w, background->h);
   clear_to_color(Swapped, makecol(0, 255, 255));
   std::swap(background, Swapped);
}

const StateChange Changes[] = {
   {"nothing", [] {}, false},
   {"camera x", [] { camerax++; }, true},
   {"camera y", [] { cameray--; }, true},
   {"player x", [] { Players[0].x++; }, true},
   {"player y", [] { Players[0].y++; }, true},
   {"frame", [] { Players[0].frame = 2; }, true},
   {"action", [] { Players[0].action = ACTION_WALKING; }, true},
   {"facing", [] { Players[0].direction = 0; }, true},
   {"character", [] { Players[0].character = CHAR_YUVO; }, true},
   {"a character drawing nothing", [] { Players[0].character = 5; }, true},
   {"a back cell in view", [] { EntityLayer[15 * mapxsize + 40] ^= 1; }, true},
   {"a front cell in view", [] { ForegroundLayer[12 * mapxsize + 35] ^= 3; }, true},
   {"a cell out of view", [] { EntityLayer[0] ^= 1; ForegroundLayer[0] ^= 1; }, false},
   {"a tile of TileBay", SwapTile, true},
   {"the background", SwapBackground, true},
   {"ForgetComposedFrame", ForgetComposedFrame, true},
};

TEST_P(FastComposition, OnlyARepeatedStateIsNotDrawnAgain)
{
   for (const StateChange &change : Changes) {
      SCOPED_TRACE(change.name);
      camerax = 1000;
      cameray = 300;
      Players[0].character = CHAR_TOVARICK;
      Players[0].action = ACTION_STANDING;
      Players[0].frame = 1;
      Players[0].direction = 1;
      Players[0].x = camerax + 320;
      Players[0].y = cameray + 400;
      Buffer = fast;
      ForgetComposedFrame();
      ASSERT_EQ(ComposeChangedFrame(), -1);
      change.apply();
      EXPECT_EQ(ComposeChangedFrame(), change.redraws ? -1 : 0);
      EXPECT_EQ(ComposeChangedFrame(), 0) << "the same state once more";
      Buffer = plain;
      ComposeFrame();
      EXPECT_TRUE(SameBuffers());
      if (Swapped) {
         if (change.apply == SwapTile)
            std::swap(TileBay[EntityLayer[15 * mapxsize + 40]], Swapped);
         else
            std::swap(background, Swapped);
         destroy_bitmap(Swapped);
         Swapped = nullptr;
      }
   }
}

TEST_P(FastComposition, ComposingOnAnotherBufferDrawsIt)
{
   Buffer = fast;
   ComposeChangedFrame();
   Buffer = plain;
   EXPECT_EQ(ComposeChangedFrame(), -1);
}

INSTANTIATE_TEST_SUITE_P(Depths, FastComposition, ::testing::Values(16, 15));

}  // namespace
