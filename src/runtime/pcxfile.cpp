#include "runtime/pcxfile.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <new>

enum {
   PCX_SIGNATURE = 0x0A,
   PCX_RUN = 0xC0,            // the top two bits mark a count byte
   PCX_PALETTE_MARK = 12,     // the byte before a 256-colour palette
   PCX_PALETTE_BYTES = 768
};

static int Word(const unsigned char *bytes, int at)
{
   return bytes[at] | bytes[at + 1] << 8;
}

// ---------------------------------------------------------------------------
// CheckPcxHeader
// The fields the library's reader relies on: 8 bits a plane, run-length
// coded, one or three planes, and scan lines at least as long as the
// picture is wide (shorter lines leave the reader's bitmap partly unwritten,
// and a length of 0 leaves it unwritten whole).
// ---------------------------------------------------------------------------
std::string CheckPcxHeader(const char *path, const std::vector<unsigned char> &bytes,
                           PcxHeader &header)
{
   std::string name(path);
   if (bytes.size() < PCX_HEADER_SIZE)
      return name + ": not a PCX picture: shorter than the 128-byte header";
   const unsigned char *h = bytes.data();
   if (h[0] != PCX_SIGNATURE || h[2] != 1 || h[3] != 8 || (h[65] != 1 && h[65] != 3))
      return name + ": not a PCX picture the game can read (needs 8 bits a plane, 1 or 3 planes, RLE)";
   header.width = Word(h, 8) - Word(h, 4) + 1;
   header.height = Word(h, 10) - Word(h, 6) + 1;
   header.planes = h[65];
   header.bytesperline = Word(h, 66);
   if (header.width < 1 || header.height < 1)
      return name + ": the picture is " + std::to_string(header.width) + "x" +
             std::to_string(header.height) + ", which has no pixels";
   if (header.bytesperline < header.width)
      return name + ": " + std::to_string(header.bytesperline) +
             " bytes per line do not cover the picture's width of " + std::to_string(header.width);
   return "";
}

// Two bytes for every byte of picture data (a count of one and the byte),
// and the palette of a one-plane picture after it.
int64_t PcxUsefulBytes(const PcxHeader &header)
{
   int64_t data = int64_t(header.bytesperline) * header.planes * header.height;
   return PCX_HEADER_SIZE + 2 * data + (header.planes == 1 ? 1 + PCX_PALETTE_BYTES : 0);
}

// ---------------------------------------------------------------------------
// EndOfLines
// in:  a picture's bytes and header, the offset where scan line first
//      starts, the scan line to stop before
// out: the offset just after the code of scan line last - 1, or the line
//      at which the code runs out, as -1 - line
// Walks the run-length code as the library's reader does: each scan line
// holds bytesperline bytes of each plane, one after another; a run that goes
// past the end of a line is cut there and the next line starts afresh.
// ---------------------------------------------------------------------------
static int64_t EndOfLines(const std::vector<unsigned char> &bytes, const PcxHeader &header,
                          size_t at, int first, int last)
{
   size_t end = bytes.size();
   int64_t linebytes = int64_t(header.bytesperline) * header.planes;
   for (int y = first; y < last; y++) {
      for (int64_t x = 0; x < linebytes;) {
         bool run = at < end && (bytes[at] & PCX_RUN) == PCX_RUN;
         if (at >= end || (run && at + 1 >= end))
            return -1 - int64_t(y);
         x += run ? bytes[at] & ~PCX_RUN : 1;
         at += run ? 2 : 1;
      }
   }
   return int64_t(at);
}

// Where the reader finds a one-plane picture's palette: the first mark
// byte from the end of the data on. The file's size when there is none.
static size_t PaletteAt(const std::vector<unsigned char> &bytes, size_t from)
{
   while (from < bytes.size() && bytes[from] != PCX_PALETTE_MARK)
      from++;
   return from;
}

// Every byte the reader takes must be in the file, the palette's too.
std::string CheckPcxData(const char *path, const std::vector<unsigned char> &bytes,
                         const PcxHeader &header)
{
   int64_t end = EndOfLines(bytes, header, PCX_HEADER_SIZE, 0, header.height);
   if (end < 0)
      return std::string(path) + ": the picture data ends in scan line " +
             std::to_string(-1 - end) + " of " + std::to_string(header.height);
   if (header.planes == 1 && bytes.size() - PaletteAt(bytes, size_t(end)) < 1 + PCX_PALETTE_BYTES)
      return std::string(path) + ": the 256-colour palette after the picture data is missing";
   return "";
}

// ---------------------------------------------------------------------------
// The library's reader on bytes in memory: a packfile that serves one
// buffer, read to its end.
// ---------------------------------------------------------------------------
struct MemoryPcx {
   const std::vector<unsigned char> *bytes;
   size_t at;
};

static int MemoryGetc(void *userdata)
{
   MemoryPcx &m = *static_cast<MemoryPcx *>(userdata);
   return m.at < m.bytes->size() ? (*m.bytes)[m.at++] : EOF;
}

static long MemoryRead(void *p, long n, void *userdata)
{
   MemoryPcx &m = *static_cast<MemoryPcx *>(userdata);
   size_t got = std::min(size_t(n), m.bytes->size() - m.at);
   std::memcpy(p, m.bytes->data() + m.at, got);
   m.at += got;
   return long(got);
}

static int MemoryUngetc(int c, void *userdata)
{
   MemoryPcx &m = *static_cast<MemoryPcx *>(userdata);
   if (m.at == 0)
      return EOF;
   m.at--;
   return c;
}

static int MemorySeek(void *userdata, int offset)
{
   MemoryPcx &m = *static_cast<MemoryPcx *>(userdata);
   if (offset < 0)
      return -1;
   m.at = std::min(m.at + size_t(offset), m.bytes->size());
   return 0;
}

static int MemoryEof(void *userdata)
{
   MemoryPcx &m = *static_cast<MemoryPcx *>(userdata);
   return m.at >= m.bytes->size();
}

static int NoClose(void *) { return 0; }
static int NoPutc(int, void *) { return EOF; }
static long NoWrite(const void *, long, void *) { return 0; }
static int NoError(void *) { return 0; }

static const PACKFILE_VTABLE MemoryPcxFile = {NoClose, MemoryGetc, MemoryUngetc, MemoryRead,
                                              NoPutc,  NoWrite,    MemorySeek,   MemoryEof,
                                              NoError};

static void PutWord(unsigned char *bytes, int at, int value)
{
   bytes[at] = (unsigned char)(value & 0xFF);
   bytes[at + 1] = (unsigned char)(value >> 8 & 0xFF);
}

// ---------------------------------------------------------------------------
// ReadPcxTopLeft
// The reader is handed a picture of its own: the header saying width x
// height at (0, 0), the code of the first height scan lines, and for one
// plane the palette the whole picture has. The reader walks each line to its
// full bytes per line whatever the width, so it stays in step: what it
// returns is the picture's top-left width x height, pixel for pixel, in a
// bitmap of that size only.
// ---------------------------------------------------------------------------
BITMAP *ReadPcxTopLeft(const std::vector<unsigned char> &bytes, int width, int height)
{
   PcxHeader header;
   if (!CheckPcxHeader("", bytes, header).empty() || width > header.width || height > header.height)
      return nullptr;
   int64_t cut = EndOfLines(bytes, header, PCX_HEADER_SIZE, 0, height);
   int64_t end = cut < 0 ? cut : EndOfLines(bytes, header, size_t(cut), height, header.height);
   if (end < 0)
      return nullptr;   // the code runs out
   std::vector<unsigned char> part;
   try {
      part.assign(bytes.begin(), bytes.begin() + cut);
      if (header.planes == 1)
         part.insert(part.end(), bytes.begin() + PaletteAt(bytes, size_t(end)), bytes.end());
   } catch (const std::bad_alloc &) {
      return nullptr;
   }
   PutWord(part.data(), 4, 0);
   PutWord(part.data(), 6, 0);
   PutWord(part.data(), 8, width - 1);
   PutWord(part.data(), 10, height - 1);
   MemoryPcx memory = {&part, 0};
   PACKFILE *file = pack_fopen_vtable(&MemoryPcxFile, &memory);
   if (!file)
      return nullptr;
   BITMAP *picture = load_pcx_pf(file, nullptr);
   pack_fclose(file);
   return picture;
}
