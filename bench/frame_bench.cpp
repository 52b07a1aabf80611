// Composing one frame: the game's UpdateScreen(0) on each scene, next to the
// memcpy floor of the bytes that frame must move and next to SDL2 software
// surfaces drawing the same scene.
#include <SDL.h>
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench.h"
#include "game/screen.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/buffer.h"
#include "sprites/animation.h"
#include "sprites/draw.h"

namespace {

enum { PIXEL_BYTES = 2, FRAME_BYTES = SCREEN_W_PIXELS * SCREEN_H_PIXELS * PIXEL_BYTES };

// -------------------------------------------------------------------------
// What a frame draws, cell by cell and pixel by pixel, as the drawing rules
// place it: the visited cells of a layer, the frame bitmap of slot 0.
// -------------------------------------------------------------------------
struct Placed {
   BITMAP *bitmap;   // what is drawn
   int x, y;         // its top-left on Buffer
   bool mirrored;    // drawn mirrored left to right
};

// The cells DrawLayer visits for the camera, with the tile of each, in its
// order; the cells that DrawTile skips are left out.
std::vector<Placed> LayerTiles(const unsigned char *layer, int cx, int cy)
{
   LayerCell cells[VIEW_CELLS];
   ReadLayerCells(layer, cx, cy, cells);
   std::vector<Placed> placed;
   for (const LayerCell &cell : cells)
      if (cell.x <= SCREEN_W_PIXELS - 1 && cell.y <= SCREEN_H_PIXELS - 1)
         placed.push_back({TileBay[cell.tile], cell.x, cell.y, false});
   return placed;
}

// Slot 0's frame as DrawPlayers places it; none when nothing is drawn.
std::vector<Placed> CharacterFrame(void)
{
   PlayerPicture picture = FindPlayerPicture();
   if (!picture.bitmap)
      return {};
   return {{picture.bitmap, picture.left, picture.top, picture.flip == -1}};
}

// Pixels of placed that are not the mask colour and fall inside Buffer.
long DrawnPixels(const std::vector<Placed> &placed)
{
   long count = 0;
   for (const Placed &p : placed)
      for (int v = 0; v < p.bitmap->h; v++)
         for (int u = 0; u < p.bitmap->w; u++) {
            int x = p.x + (p.mirrored ? p.bitmap->w - 1 - u : u), y = p.y + v;
            if (x >= 0 && x < SCREEN_W_PIXELS && y >= 0 && y < SCREEN_H_PIXELS &&
                getpixel(p.bitmap, u, v) != bitmap_mask_color(p.bitmap))
               count++;
         }
   return count;
}

// Buffer pixels the background covers: DrawWrappedBitmap's one or two
// copies, clipped, for camerax / 2.
long BackgroundPixels(void)
{
   int offset = camerax / 2;
   if (offset > BACKGROUND_WRAP)
      offset %= BACKGROUND_WRAP;
   int cols = offset <= SCREEN_W_PIXELS - 1 ? SCREEN_W_PIXELS + (offset < 0 ? offset : 0)
                                            : SCREEN_W_PIXELS;
   return long(cols > 0 ? cols : 0) * SCREEN_H_PIXELS;
}

// -------------------------------------------------------------------------
// The floor: memcpy of the background's, the tiles' and the character's
// drawn bytes, and of one whole frame.
// -------------------------------------------------------------------------
void FloorFrame(benchmark::State &state, const Scene *scene)
{
   UseScene(*scene);
   std::vector<Placed> tiles = LayerTiles(EntityLayer, camerax, cameray);
   std::vector<Placed> front = LayerTiles(ForegroundLayer, camerax, cameray);
   tiles.insert(tiles.end(), front.begin(), front.end());
   size_t background = size_t(BackgroundPixels()) * PIXEL_BYTES;
   size_t drawn = size_t(DrawnPixels(tiles) + DrawnPixels(CharacterFrame())) * PIXEL_BYTES;
   static std::vector<unsigned char> from(4 * FRAME_BYTES, 1), to(4 * FRAME_BYTES);
   for (auto _ : state) {
      std::memcpy(to.data(), from.data(), background);
      std::memcpy(to.data() + FRAME_BYTES, from.data() + FRAME_BYTES, drawn);
      std::memcpy(to.data(), from.data() + 2 * FRAME_BYTES, FRAME_BYTES);
      benchmark::ClobberMemory();
   }
   Figures["frame/bytes/" + scene->name] = double(background + drawn + FRAME_BYTES);
}

// -------------------------------------------------------------------------
// The game's own composition: UpdateScreen(0), its retrace wait returning
// at once and its copy going to a memory bitmap standing in for the screen.
// Each timed frame follows an untimed frame of another scene of the same map
// (on a map of one scene, the camera one pixel to the left), so it is a new
// state's frame whatever the composition may keep from the frame before,
// while what it derives from the map once, as a game that loads it does, is
// not made again for every frame. The repeat is the game's second frame of
// one state, right after the first.
// -------------------------------------------------------------------------
Scene OtherScene(const Scene *scene)
{
   const std::vector<Scene> &scenes = Scenes();
   for (size_t k = 1; k < scenes.size(); k++) {
      const Scene &other = scenes[(size_t(scene - scenes.data()) + k) % scenes.size()];
      if (other.grid.entity == scene->grid.entity)
         return other;
   }
   Scene other = *scene;
   other.camerax--;
   return other;
}

// draw on scene, each timed frame after an untimed one of OtherScene: the
// game's frames and SDL2's are timed alike.
void TimeAfterOtherScene(benchmark::State &state, const Scene *scene, void (*draw)(void))
{
   const Scene other = OtherScene(scene);
   for (auto _ : state) {
      state.PauseTiming();
      UseScene(other);
      draw();
      UseScene(*scene);
      state.ResumeTiming();
      draw();
      benchmark::ClobberMemory();
   }
}

void LedgeFrame(benchmark::State &state, const Scene *scene)
{
   TimeAfterOtherScene(state, scene, [] { UpdateScreen(0); });
}

void LedgeRepeat(benchmark::State &state, const Scene *scene)
{
   UseScene(*scene);
   UpdateScreen(0);
   for (auto _ : state) {
      UpdateScreen(0);
      benchmark::ClobberMemory();
   }
}

// -------------------------------------------------------------------------
// SDL2: RGB565 software surfaces, the tiles and the character's frames
// colour-keyed on the mask colour with RLE acceleration, mirrored frames
// made beforehand.
// -------------------------------------------------------------------------
SDL_Surface *SurfaceOf(BITMAP *bitmap, bool mirrored, bool keyed)
{
   SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, bitmap->w, bitmap->h, 16, SDL_PIXELFORMAT_RGB565);
   if (!s) {
      std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
      std::exit(1);
   }
   for (int y = 0; y < bitmap->h; y++) {
      Uint16 *row = reinterpret_cast<Uint16 *>(static_cast<Uint8 *>(s->pixels) + y * s->pitch);
      for (int x = 0; x < bitmap->w; x++)
         row[mirrored ? bitmap->w - 1 - x : x] = Uint16(getpixel(bitmap, x, y));
   }
   if (keyed) {
      SDL_SetColorKey(s, SDL_TRUE, Uint32(bitmap_mask_color(bitmap)));
      SDL_SetSurfaceRLE(s, 1);
   }
   return s;
}

struct SdlScene {
   SDL_Surface *tiles[TILE_COUNT];   // TileBay, keyed
   SDL_Surface *background;          // the 1280x480 background
   SDL_Surface *buffer;              // the back buffer
   SDL_Surface *screen;              // what the buffer is copied to
   std::vector<std::pair<BITMAP *, SDL_Surface *>> frames, mirrored;   // character frames, by bitmap
};

SdlScene *Sdl = nullptr;

void StartSdl(void)
{
   if (Sdl)
      return;
   Sdl = new SdlScene;
   for (int t = 0; t < TILE_COUNT; t++)
      Sdl->tiles[t] = SurfaceOf(TileBay[t], false, true);
   Sdl->background = SurfaceOf(background, false, false);
   Sdl->buffer = SurfaceOf(Buffer, false, false);
   Sdl->screen = SurfaceOf(Buffer, false, false);
   for (Animation *anim : TovarickActions)
      for (int f = 0; anim && f <= anim->sprites.lastframe; f++) {
         BITMAP *bitmap = anim->sprites.frames[f];
         Sdl->frames.push_back({bitmap, SurfaceOf(bitmap, false, true)});
         Sdl->mirrored.push_back({bitmap, SurfaceOf(bitmap, true, true)});
      }
}

SDL_Surface *FrameSurface(BITMAP *bitmap, bool mirrored)
{
   for (const auto &f : mirrored ? Sdl->mirrored : Sdl->frames)
      if (f.first == bitmap)
         return f.second;
   return nullptr;
}

void SdlBlit(SDL_Surface *from, const SDL_Rect *source, int x, int y)
{
   SDL_Rect target = {x, y, 0, 0};
   SDL_BlitSurface(from, const_cast<SDL_Rect *>(source), Sdl->buffer, &target);
}

// The background's one or two copies, as DrawWrappedBitmap makes them.
void SdlBackground(void)
{
   int offset = camerax / 2;
   if (offset > BACKGROUND_WRAP)
      offset %= BACKGROUND_WRAP;
   SDL_Rect first = {offset, 0, SCREEN_W_PIXELS, SCREEN_H_PIXELS};
   SdlBlit(Sdl->background, &first, 0, 0);
   if (offset >= SCREEN_W_PIXELS) {
      SDL_Rect second = {0, 0, SCREEN_W_PIXELS, SCREEN_H_PIXELS};
      SdlBlit(Sdl->background, &second, BACKGROUND_WRAP - offset, 0);
   }
}

// The cells DrawLayer visits, each tile blitted through its key.
void SdlLayer(const unsigned char *layer)
{
   LayerCell cells[VIEW_CELLS];
   ReadLayerCells(layer, camerax, cameray, cells);
   for (const LayerCell &cell : cells)
      if (cell.x <= SCREEN_W_PIXELS - 1 && cell.y <= SCREEN_H_PIXELS - 1)
         SdlBlit(Sdl->tiles[cell.tile], nullptr, cell.x, cell.y);
}

void DrawSdlFrame(void)
{
   SdlBackground();
   SdlLayer(EntityLayer);
   for (const Placed &p : CharacterFrame())
      SdlBlit(FrameSurface(p.bitmap, p.mirrored), nullptr, p.x, p.y);
   SdlLayer(ForegroundLayer);
   SDL_BlitSurface(Sdl->buffer, nullptr, Sdl->screen, nullptr);
}

// Buffer pixels that differ between the two pictures of the scene: 0 shows
// that SDL2 drew the same scene.
long DifferingPixels(void)
{
   long differ = 0;
   for (int y = 0; y < SCREEN_H_PIXELS; y++) {
      const Uint16 *row = reinterpret_cast<const Uint16 *>(
         static_cast<const Uint8 *>(Sdl->buffer->pixels) + y * Sdl->buffer->pitch);
      for (int x = 0; x < SCREEN_W_PIXELS; x++)
         differ += row[x] != getpixel(Buffer, x, y);
   }
   return differ;
}

// Timed as the game's frame, so both draw with what the scene before left
// in the caches.
void SdlFrame(benchmark::State &state, const Scene *scene)
{
   StartSdl();
   TimeAfterOtherScene(state, scene, DrawSdlFrame);
   UpdateScreen(0);
   Figures["frame/differ/" + scene->name] = double(DifferingPixels());
}

void RegisterFrameBenchmarks(void)
{
   for (const Scene &scene : Scenes()) {
      benchmark::RegisterBenchmark(("frame/ledge/" + scene.name).c_str(), LedgeFrame, &scene);
      benchmark::RegisterBenchmark(("frame/repeat/" + scene.name).c_str(), LedgeRepeat, &scene);
      benchmark::RegisterBenchmark(("frame/floor/" + scene.name).c_str(), FloorFrame, &scene);
      benchmark::RegisterBenchmark(("frame/sdl2/" + scene.name).c_str(), SdlFrame, &scene);
   }
}

const int registered = AddBenchmarkGroup(1, RegisterFrameBenchmarks);

}  // namespace
