#include "game/screen.h"

#include <allegro.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "game/loop.h"
#include "game/scanline.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/runs.h"
#include "runtime/buffer.h"
#include "runtime/datafile.h"
#include "runtime/fatal.h"
#include "runtime/pcxfile.h"
#include "runtime/pixels.h"
#include "runtime/platform.h"
#include "sprites/draw.h"
#include "sprites/frameruns.h"

BITMAP *background = nullptr;

// background's row pointers with equal rows shared; made by ShareBackgroundRows.
static std::vector<unsigned char *> BackgroundRows;
static BITMAP *BackgroundRowsOf = nullptr;   // the bitmap BackgroundRows are of

// The rows of the bitmap background holds now, as they now are. A bitmap
// other than a memory bitmap has its rows copied by the library instead.
static void ShareBackgroundRows(void)
{
   BackgroundRows.clear();
   BackgroundRowsOf = nullptr;
   if (background && is_memory_bitmap(background)) {
      BackgroundRows = ShareEqualRows(background);
      BackgroundRowsOf = background;
   }
}

std::string CheckBackgroundSize(const char *path, int width, int height)
{
   if (width >= PICTURE_W && height >= PICTURE_H)
      return "";
   return std::string(path) + ": the picture is " + std::to_string(width) + "x" + std::to_string(height) +
          ", smaller than 640x240";
}

// ---------------------------------------------------------------------------
// CheckBackgroundPicture
// in:  the bytes of a PCX file
// out: "" when the library's reader can take it whole and it is at least
//      640x240, else the fault naming path
// ---------------------------------------------------------------------------
static std::string CheckBackgroundPicture(const char *path, const std::vector<unsigned char> &bytes)
{
   PcxHeader header;
   std::string error = CheckPcxHeader(path, bytes, header);
   if (!error.empty())
      return error;
   error = CheckBackgroundSize(path, header.width, header.height);
   if (!error.empty())
      return error;
   return CheckPcxData(path, bytes, header);
}

// ---------------------------------------------------------------------------
// ReadBackgroundFile
// The header is read first; a file longer than the longest coding of its
// picture is refused by its size before the rest is read.
// ---------------------------------------------------------------------------
std::string ReadBackgroundFile(const char *path, std::vector<unsigned char> &bytes)
{
   DataFile file;
   std::string error = OpenDataFile(path, file);
   bytes.clear();
   if (error.empty())
      error = ReadDataBytes(file, PCX_HEADER_SIZE, bytes);
   PcxHeader header;
   if (error.empty() && CheckPcxHeader(path, bytes, header).empty()) {
      int64_t useful = PcxUsefulBytes(header);
      if (file.size > useful)
         error = std::string(path) + ": file is " + std::to_string(file.size) +
                 " bytes, more than a " + std::to_string(header.width) + "x" +
                 std::to_string(header.height) + " PCX picture can use (" +
                 std::to_string(useful) + ")";
      else
         error = ReadDataBytes(file, useful - PCX_HEADER_SIZE, bytes);
   }
   CloseDataFile(file);
   return error;
}

BITMAP *ReadBackgroundPicture(const char *path, std::string &error)
{
   std::vector<unsigned char> bytes;
   error = ReadBackgroundFile(path, bytes);
   if (error.empty())
      error = CheckBackgroundPicture(path, bytes);
   if (!error.empty())
      return nullptr;
   BITMAP *picture = ReadPcxTopLeft(bytes, PICTURE_W, PICTURE_H);
   if (!picture)
      error = std::string(path) + ": the PCX picture cannot be read (not enough memory?)";
   return picture;
}

// ---------------------------------------------------------------------------
// MakeBackground
// in:  the bytes of a PCX file; the library's colour depth chosen
// out: "" and made a new 1280x480 bitmap, or the fault. The picture's
//      top-left 640x240 becomes made, each pixel a 2x2 block. Nothing else of
//      a larger picture is ever drawn (the wrap copies 640x480 from columns
//      below 1280), so nothing else is read or kept.
// ---------------------------------------------------------------------------
std::string MakeBackground(const char *path, const std::vector<unsigned char> &bytes, BITMAP *&made)
{
   std::string error = CheckHiColour(path);
   if (error.empty())
      error = CheckBackgroundPicture(path, bytes);
   if (!error.empty())
      return error;
   BITMAP *picture = ReadPcxTopLeft(bytes, PICTURE_W, PICTURE_H);
   if (!picture)
      return std::string(path) + ": the PCX picture cannot be read (not enough memory?)";
   BITMAP *doubled = create_bitmap(2 * PICTURE_W, 2 * PICTURE_H);
   if (!doubled) {
      destroy_bitmap(picture);
      return OutOfMemory(path, "the 1280x480 background");
   }
   DoubleBitmap(picture, doubled, PICTURE_W, PICTURE_H);
   destroy_bitmap(picture);
   made = doubled;
   return "";
}

void LoadBackground(const char *path)
{
   std::vector<unsigned char> bytes;
   std::string error = ReadBackgroundFile(path, bytes);
   if (error.empty())
      error = MakeBackground(path, bytes, background);
   if (!error.empty())
      FatalError(error);
   ShareBackgroundRows();
   ForgetBufferFrame();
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
   ShowFrame();
}

static unsigned Compositions = 0;   // frames drawn on Buffer; ComposeFrame and ComposeFromKey count them

// Back to front: background, back tiles, players, front tiles.
void ComposeFrame(void)
{
   Compositions++;
   DrawBackground();
   DrawLayer(EntityLayer, camerax, cameray, VIEW_COLS, VIEW_ROWS);
   DrawPlayers();
   DrawLayer(ForegroundLayer, camerax, cameray, VIEW_COLS, VIEW_ROWS);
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
   unsigned char back[VIEW_CELLS];   // the tiles of the back layer's cells in view (the camera places them)
   unsigned char front[VIEW_CELLS];  // the tiles of the front layer's cells in view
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
   ReadLayerTiles(EntityLayer, camerax, cameray, key.back);
   ReadLayerTiles(ForegroundLayer, camerax, cameray, key.front);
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

// Row by row through the layers' whole-level forms where the view lies
// inside the map, else through the tiles' run-length forms, with the
// player's picture already read into key; where a picture has none (one
// put in place by other means), layer by layer with it drawn plainly.
static void ComposeFromKey(const FrameKey &key)
{
   Compositions++;
   RectCopy copies[2];
   int count = WrappedCopies(camerax / 2, copies);   // as DrawBackground
   unsigned char *const *rows = background == BackgroundRowsOf ? BackgroundRows.data()
                                                               : background->line;
   if (DrawLevelScanlines(background, rows, copies, count, key.player))
      return;
   static LayerCell back[VIEW_CELLS], front[VIEW_CELLS];
   ReadLayerCells(EntityLayer, camerax, cameray, back);
   ReadLayerCells(ForegroundLayer, camerax, cameray, front);
   if (DrawScanlines(background, rows, copies, count, back, front, key.player))
      return;
   DrawBackground();
   DrawLayerFast(EntityLayer, camerax, cameray, VIEW_COLS, VIEW_ROWS);
   DrawPlayersFast();
   DrawLayerFast(ForegroundLayer, camerax, cameray, VIEW_COLS, VIEW_ROWS);
}

void ComposeFrameFast(void)
{
   static FrameKey key;
   ReadFrameKey(key);
   ComposeFromKey(key);
}

int ComposeChangedFrame(void)
{
   static FrameKey now;
   ReadFrameKey(now);
   if (SameFrame(now, Composed))
      return 0;   // Buffer already holds this frame
   ComposeFromKey(now);
   Composed = now;
   return -1;
}

// -------------------------
// What the screen shows.
static std::atomic<int> FramesToCopy{LOST_SCREEN_FRAMES};   // frames still to be copied whatever Buffer holds (the screen mode just set, or the focus just back); NoteScreenLost sets it, CopyFrame counts it down
static unsigned ShownCompositions = 0;    // Compositions when Buffer was last copied to the screen; ShowFrame writes it
static unsigned ShownSerial = 0;          // DrawingSerial then

void NoteScreenLost(void)
{
   FramesToCopy.store(LOST_SCREEN_FRAMES);
}

// ---------------------------------------------------------------------------
// ShowFrame
// The retrace wait, then one copy of the whole buffer: the whole scene goes
// to the screen. Where a copy of a frame the screen already shows costs
// (SkipsUnchangedFrames), only a frame drawn since the last copy is copied,
// but for a second's frames after the screen mode was set or the focus came
// back (and the screen with it): Wine shows a full-screen window set up or
// restored only a while after the mode is, without a word to the program,
// and a picture copied to it before is lost; a frame that does not change
// would otherwise never be copied again.
// ---------------------------------------------------------------------------
void ShowFrame(void)
{
   WaitForRetrace(aspeed);
   CopyFrame();
}

void CopyFrame(void)
{
   bool unchanged = Compositions == ShownCompositions && DrawingSerial == ShownSerial;
   if (FramesToCopy.load() > 0)
      FramesToCopy.fetch_sub(1);
   else if (SkipsUnchangedFrames() && unchanged)
      return;
   ShownCompositions = Compositions;
   ShownSerial = DrawingSerial;
   blit(Buffer, screen, 0, 0, 0, 0, SCREEN_W_PIXELS, SCREEN_H_PIXELS);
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

// ---------------------------------------------------------------------------
// ForgetComposedFrame
// Everything made from the pictures' pixels is made again from the pictures
// TileBay, background and the frames' table hold now: the tiles' runs (and
// with their new count the layers' whole-level forms, remade as they come
// into view), the frames' runs and mirrored copies, the background's shared
// rows. Rows of a background destroyed since are dropped with the rest, even
// where its replacement took its address. Called rarely; the frames after it
// are as fast as before.
// ---------------------------------------------------------------------------
void ForgetComposedFrame(void)
{
   ClassifyTiles();
   RemakeFrameRuns();
   ShareBackgroundRows();
   ForgetBufferFrame();
}
