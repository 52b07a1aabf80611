#include "game/screen.h"

#include <allegro.h>

#include <cstring>
#include <vector>

#include "game/scanline.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/runs.h"
#include "runtime/buffer.h"
#include "runtime/datafile.h"
#include "runtime/fatal.h"
#include "sprites/draw.h"

BITMAP *background = nullptr;

// background's row pointers with equal rows shared, made by LoadBackground.
static std::vector<unsigned char *> BackgroundRows;
static BITMAP *BackgroundRowsOf = nullptr;   // the bitmap BackgroundRows are of

enum { PCX_HEADER_BYTES = 128, MAX_PICTURE_SIDE = 4096 };

static int PcxWord(const std::vector<unsigned char> &bytes, int at)
{
   return bytes[at] | bytes[at + 1] << 8;
}

// ---------------------------------------------------------------------------
// CheckPcxHeader
// The header fields the library's reader relies on, and the picture's size,
// are checked before it reads anything: a file that is not a PCX at all is
// named as such, and a huge size is refused before it is allocated.
// ---------------------------------------------------------------------------
static bool CheckPcxHeader(const std::vector<unsigned char> &bytes, std::string &why)
{
   if (bytes.size() < PCX_HEADER_BYTES) {
      why = "not a PCX picture: shorter than the 128-byte header";
      return false;
   }
   if (bytes[0] != 0x0A || bytes[2] != 1 || bytes[3] != 8 || (bytes[65] != 1 && bytes[65] != 3)) {
      why = "not a PCX picture the game can read (needs 8 bits a plane, 1 or 3 planes, RLE)";
      return false;
   }
   int w = PcxWord(bytes, 8) - PcxWord(bytes, 4) + 1;
   int h = PcxWord(bytes, 10) - PcxWord(bytes, 6) + 1;
   std::string size = std::to_string(w) + "x" + std::to_string(h);
   if (w < PICTURE_W || h < PICTURE_H) {
      why = "the picture is " + size + ", smaller than 640x240";
      return false;
   }
   if (w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE) {
      why = "the picture is " + size + ", larger than 4096x4096";
      return false;
   }
   return true;
}

// ---------------------------------------------------------------------------
// ReadBackgroundPicture
// in:  path of a PCX picture
// out: the picture at the colour depth in force, at least 640x240; or null
//      and error naming the file and the fault
// ---------------------------------------------------------------------------
BITMAP *ReadBackgroundPicture(const char *path, std::string &error)
{
   std::vector<unsigned char> bytes;
   if (!ReadDataFile(path, bytes, error))
      return nullptr;
   std::string why;
   if (!CheckPcxHeader(bytes, why)) {
      error = std::string(path) + ": " + why;
      return nullptr;
   }
   BITMAP *picture = load_pcx(path, nullptr);
   if (!picture)
      error = std::string(path) + ": the PCX picture cannot be read";
   return picture;
}

// The picture's top-left 640x240 becomes the top-left 1280x480 of background,
// each picture pixel a 2x2 block.
void LoadBackground(const char *path)
{
   std::string error;
   BITMAP *picture = ReadBackgroundPicture(path, error);
   if (!picture)
      FatalError(error);
   background = create_bitmap(picture->w * 2, picture->h * 2);
   if (!background)
      FatalError(std::string(path) + ": the picture is too large to double");
   stretch_blit(picture, background, 0, 0, PICTURE_W, PICTURE_H, 0, 0, 2 * PICTURE_W,
                2 * PICTURE_H);
   destroy_bitmap(picture);
   BackgroundRows = ShareEqualRows(background);
   BackgroundRowsOf = background;
   ForgetComposedFrame();
}

// ---------------------------------------------------------------------------
// WrappedCopies
// The one or two copies, as blit takes them, that bring a 640x480 window of
// a bitmap from column offset onto Buffer. Only offsets above 1280 are
// reduced: 1280 itself and negative offsets are left to the copy's clipping,
// which draws the same picture as offset 0 for 1280 and leaves the uncovered
// left columns untouched for negative ones.
// ---------------------------------------------------------------------------
static int WrappedCopies(int offset, RectCopy copies[2])
{
   if (offset > BACKGROUND_WRAP)
      offset = offset % BACKGROUND_WRAP;
   copies[0] = RectCopy{offset, 0, 0, 0, SCREEN_W_PIXELS, SCREEN_H_PIXELS};
   if (offset <= SCREEN_W_PIXELS - 1)
      return 1;
   copies[1] = RectCopy{0, 0, BACKGROUND_WRAP - offset, 0, SCREEN_W_PIXELS, SCREEN_H_PIXELS};
   return 2;
}

// ---------------------------------------------------------------------------
// UpdateScreen
// The frame is composed unless it repeats the last one composed (each pass
// of the main loop shows the same state twice); either way every frame
// waits for the retrace and copies the whole buffer.
// ---------------------------------------------------------------------------
void UpdateScreen(int mode)
{
   if (mode != 0)
      return;
   ComposeChangedFrame();
   vsync();
   blit(Buffer, screen, 0, 0, 0, 0, SCREEN_W_PIXELS, SCREEN_H_PIXELS);
}

// Back to front: background, back tiles, players, front tiles.
void ComposeFrame(void)
{
   DrawBackground();
   DrawLayer(EntityLayer, camerax, cameray, VIEW_COLS, VIEW_ROWS);
   DrawPlayers();
   DrawLayer(ForegroundLayer, camerax, cameray, VIEW_COLS, VIEW_ROWS);
}

// Row by row through the run-length forms; where a picture has none (one
// put in place by other means), layer by layer with it drawn plainly.
void ComposeFrameFast(void)
{
   RectCopy copies[2];
   int count = WrappedCopies(camerax / 2, copies);   // as DrawBackground
   unsigned char *const *rows = background == BackgroundRowsOf ? BackgroundRows.data()
                                                               : background->line;
   if (DrawScanlines(background, rows, copies, count))
      return;
   DrawBackground();
   DrawLayerFast(EntityLayer, camerax, cameray, VIEW_COLS, VIEW_ROWS);
   DrawPlayersFast();
   DrawLayerFast(ForegroundLayer, camerax, cameray, VIEW_COLS, VIEW_ROWS);
}

// Everything a composed frame is drawn from. Pixels left uncovered (a
// negative camera) keep what the frame before left, which for a repeated
// key is the same frame.
struct FrameKey {
   unsigned serial;                  // DrawingSerial: pictures loaded, Buffer drawn on otherwise
   BITMAP *buffer;                   // where it is drawn
   BITMAP *background;               // the background bitmap
   int camerax, cameray;             // the camera
   BITMAP *tiles[TILE_COUNT];        // TileBay
   LayerCell back[VIEW_CELLS];       // the back layer's cells in view
   LayerCell front[VIEW_CELLS];      // the front layer's cells in view
   PlayerPicture player;             // the frame drawn for the player and where
};

static FrameKey Composed;   // the key of the frame on Buffer; ComposeChangedFrame writes it

static void ReadFrameKey(FrameKey &key)
{
   key.serial = DrawingSerial;
   key.buffer = Buffer;
   key.background = background;
   key.camerax = camerax;
   key.cameray = cameray;
   std::memcpy(key.tiles, TileBay, sizeof key.tiles);
   ReadLayerCells(EntityLayer, camerax, cameray, key.back);
   ReadLayerCells(ForegroundLayer, camerax, cameray, key.front);
   key.player = FindPlayerPicture();
}

static bool SameFrame(const FrameKey &a, const FrameKey &b)
{
   return a.serial == b.serial && a.buffer == b.buffer && a.background == b.background &&
          a.camerax == b.camerax && a.cameray == b.cameray &&
          std::memcmp(a.tiles, b.tiles, sizeof a.tiles) == 0 &&
          std::memcmp(a.back, b.back, sizeof a.back) == 0 &&
          std::memcmp(a.front, b.front, sizeof a.front) == 0 &&
          a.player.bitmap == b.player.bitmap && a.player.left == b.player.left &&
          a.player.top == b.player.top && a.player.flip == b.player.flip;
}

int ComposeChangedFrame(void)
{
   FrameKey now;
   ReadFrameKey(now);
   if (SameFrame(now, Composed))
      return 0;   // Buffer already holds this frame
   ComposeFrameFast();
   Composed = now;
   return -1;
}

void DrawBackground(void)
{
   DrawWrappedBitmap(background, camerax / 2);   // parallax: half the camera's speed
}

void DrawWrappedBitmap(BITMAP *bitmap, int offset)
{
   RectCopy copies[2];
   int count = WrappedCopies(offset, copies);
   for (int k = 0; k < count; k++)
      blit(bitmap, Buffer, copies[k].sx, copies[k].sy, copies[k].dx, copies[k].dy, copies[k].w,
           copies[k].h);
}
