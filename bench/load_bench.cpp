// Each loader of start-up against a plain read of the bytes of its files.
// These run on their own, last: each load replaces what the one before made.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench.h"
#include "game/screen.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/paths.h"
#include "sprites/animation.h"

namespace {

enum { LOADS = 20 };   // loads a repetition: each leaves what it made until the next

// The files each loader reads.
std::vector<std::string> MapFiles(void) { return {LevelMapPath}; }
std::vector<std::string> TileFiles(void) { return {TileSetPath}; }
std::vector<std::string> BackgroundFiles(void) { return {BackgroundPath}; }
std::vector<std::string> AnimationFiles(void)
{
   std::vector<std::string> paths;
   for (const AnimationFile &row : TovarickFiles)
      paths.push_back(row.path);
   return paths;
}

// The bytes of the files, read whole with the C library.
void RawRead(benchmark::State &state, std::vector<std::string> (*files)(void))
{
   std::vector<std::string> paths = files();
   std::vector<unsigned char> bytes(1 << 22);
   for (auto _ : state)
      for (const std::string &path : paths) {
         FILE *file = std::fopen(path.c_str(), "rb");
         if (!file)
            std::abort();
         size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
         std::fclose(file);
         benchmark::DoNotOptimize(n);
      }
}

// Each release leaves the globals empty, so a loader that releases what it
// replaces finds nothing to release twice; each forget leaves them empty
// without releasing, for what another benchmark put there and still owns.
void ForgetMap(void)
{
   EntityLayer = SlopeTable = ForegroundLayer = nullptr;
}

void ReleaseMap(void)
{
   DestroyLayer(EntityLayer);
   DestroyLayer(SlopeTable);
   DestroyLayer(ForegroundLayer);
   ForgetMap();
}

void ForgetTiles(void)
{
   for (BITMAP *&tile : TileBay)
      tile = nullptr;
}

void ReleaseTiles(void)
{
   for (BITMAP *tile : TileBay)
      destroy_bitmap(tile);
   ForgetTiles();
}

void ForgetAnimations(void)
{
   for (const AnimationFile &row : TovarickFiles) {
      *row.animation = Animation();
      row.animation->sprites.lastframe = -1;
   }
}

void ReleaseAnimations(void)
{
   for (const AnimationFile &row : TovarickFiles)
      DestroySpriteSet(row.animation->sprites);
   ForgetAnimations();
}

void ForgetBackground(void)
{
   background = nullptr;
}

void ReleaseBackground(void)
{
   destroy_bitmap(background);
   ForgetBackground();
}

// A loader run LOADS times a repetition; what the previous load of the
// repetition made is released, untimed, before the next.
template <void (*Load)(void), void (*Release)(void), void (*Forget)(void)>
void Loader(benchmark::State &state)
{
   Forget();
   for (auto _ : state) {
      state.PauseTiming();
      Release();
      state.ResumeTiming();
      Load();
   }
}

void LoadLevelMap(void) { LoadMap(LevelMapPath); }
void LoadTileSet(void) { LoadTLE(TileSetPath); }
void LoadLevelBackground(void) { LoadBackground(BackgroundPath); }

void RegisterLoadBenchmarks(void)
{
   benchmark::RegisterBenchmark("load/LoadMap", Loader<LoadLevelMap, ReleaseMap, ForgetMap>)->Iterations(LOADS);
   benchmark::RegisterBenchmark("load/LoadMap raw", RawRead, MapFiles);
   benchmark::RegisterBenchmark("load/LoadTLE", Loader<LoadTileSet, ReleaseTiles, ForgetTiles>)->Iterations(LOADS);
   benchmark::RegisterBenchmark("load/LoadTLE raw", RawRead, TileFiles);
   benchmark::RegisterBenchmark("load/LoadAnimations", Loader<LoadAnimations, ReleaseAnimations, ForgetAnimations>)
      ->Iterations(LOADS);
   benchmark::RegisterBenchmark("load/LoadAnimations raw", RawRead, AnimationFiles);
   benchmark::RegisterBenchmark("load/LoadBackground", Loader<LoadLevelBackground, ReleaseBackground, ForgetBackground>)
      ->Iterations(LOADS);
   benchmark::RegisterBenchmark("load/LoadBackground raw", RawRead, BackgroundFiles);
}

const int registered = AddBenchmarkGroup(RANK_LOADS, RegisterLoadBenchmarks);

}  // namespace
