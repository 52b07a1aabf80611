#include "asset/layerdata.h"

#include <zlib.h>
#ifdef LEDGE_HAVE_ZSTD
#include <zstd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include "runtime/fatal.h"

enum {
   ZLIB_WINDOW = 15,        // zlib's window bits for a zlib stream
   GZIP_WINDOW = 15 + 16,   // the same, asking for a gzip header and trailer
   CHUNK_BYTES = 65536      // output grown per step while unpacking
};

// The value of one base64 digit, or -1 for a character that is not one.
static int Base64Digit(unsigned char c)
{
   if (c >= 'A' && c <= 'Z')
      return c - 'A';
   if (c >= 'a' && c <= 'z')
      return c - 'a' + 26;
   if (c >= '0' && c <= '9')
      return c - '0' + 52;
   if (c == '+')
      return 62;
   if (c == '/')
      return 63;
   return -1;
}

// ---------------------------------------------------------------------------
// DecodeBase64
// in:  base64 text in groups of four digits, '=' padding only in the last
//      group; white space anywhere is skipped (Tiled indents the data)
// out: "" and the bytes, or what is wrong with the text
// ---------------------------------------------------------------------------
std::string DecodeBase64(const std::string &text, std::vector<unsigned char> &bytes)
{
   bytes.clear();
   unsigned value = 0;
   int digits = 0, padding = 0;
   bool ended = false;
   for (size_t i = 0; i < text.size(); i++) {
      unsigned char c = text[i];
      if (std::isspace(c))
         continue;
      int digit = Base64Digit(c);
      if (ended || (digit < 0 && c != '=') || (c == '=' && digits < 2) || (digit >= 0 && padding > 0))
         return "bad base64 data: '" + std::string(1, char(c)) + "' at character " +
                std::to_string(i);
      value = value << 6 | unsigned(digit < 0 ? 0 : digit);
      padding += digit < 0;
      if (++digits < 4)
         continue;
      bytes.push_back((unsigned char)(value >> 16));
      if (padding < 2)
         bytes.push_back((unsigned char)(value >> 8));
      if (padding < 1)
         bytes.push_back((unsigned char)value);
      ended = padding > 0;
      value = 0;
      digits = 0;
   }
   if (digits != 0)
      return "bad base64 data: it stops inside a group of four digits";
   return "";
}

// ---------------------------------------------------------------------------
// Inflate
// in:  a zlib or gzip stream (window bits say which)
// out: "" and at most limit + 1 unpacked bytes, or the fault
// ---------------------------------------------------------------------------
static std::string Inflate(const char *method, int window, const std::vector<unsigned char> &packed,
                           size_t limit, std::vector<unsigned char> &bytes)
{
   z_stream stream = {};
   if (inflateInit2(&stream, window) != Z_OK)
      return std::string("cannot start the ") + method + " decoder";
   stream.next_in = (Bytef *)packed.data();
   stream.avail_in = uInt(packed.size());
   int status = Z_OK;
   while (status == Z_OK && bytes.size() <= limit) {
      size_t done = bytes.size();
      bytes.resize(done + CHUNK_BYTES);
      stream.next_out = &bytes[done];
      stream.avail_out = CHUNK_BYTES;
      status = inflate(&stream, Z_NO_FLUSH);
      bytes.resize(done + CHUNK_BYTES - stream.avail_out);
   }
   std::string why = stream.msg ? stream.msg : "";
   inflateEnd(&stream);
   if (bytes.size() > limit)
      bytes.resize(limit + 1);
   else if (status == Z_BUF_ERROR)
      return std::string("bad ") + method + " data: the stream is cut short";
   else if (status != Z_STREAM_END)
      return std::string("bad ") + method + " data" + (why.empty() ? "" : ": " + why);
   return "";
}

#ifdef LEDGE_HAVE_ZSTD
// The zstd counterpart of Inflate: at most limit + 1 bytes of one frame.
static std::string Unzstd(const std::vector<unsigned char> &packed, size_t limit,
                          std::vector<unsigned char> &bytes)
{
   ZSTD_DStream *stream = ZSTD_createDStream();
   if (!stream)
      return "cannot start the zstd decoder";
   ZSTD_inBuffer in = {packed.data(), packed.size(), 0};
   size_t status = 1;
   while (status != 0 && bytes.size() <= limit) {
      size_t done = bytes.size();
      bytes.resize(done + CHUNK_BYTES);
      ZSTD_outBuffer out = {&bytes[done], CHUNK_BYTES, 0};
      status = ZSTD_decompressStream(stream, &out, &in);
      bytes.resize(done + out.pos);
      if (ZSTD_isError(status))
         break;
      if (in.pos == in.size && out.pos < CHUNK_BYTES && status != 0)
         break;   // everything read, nothing more to come: cut short
   }
   ZSTD_freeDStream(stream);
   if (bytes.size() > limit) {
      bytes.resize(limit + 1);
      return "";
   }
   if (ZSTD_isError(status))
      return std::string("bad zstd data: ") + ZSTD_getErrorName(status);
   if (status != 0)
      return "bad zstd data: the stream is cut short";
   return "";
}
#endif

std::string Decompress(const std::string &method, const std::vector<unsigned char> &packed,
                       size_t limit, std::vector<unsigned char> &bytes)
{
   bytes.clear();
   if (method.empty()) {
      bytes.assign(packed.begin(), packed.begin() + std::min(packed.size(), limit + 1));
      return "";
   }
   if (method == "zlib")
      return Inflate("zlib", ZLIB_WINDOW, packed, limit, bytes);
   if (method == "gzip")
      return Inflate("gzip", GZIP_WINDOW, packed, limit, bytes);
#ifdef LEDGE_HAVE_ZSTD
   if (method == "zstd")
      return Unzstd(packed, limit, bytes);
#else
   if (method == "zstd")
      return "zstd compression is not supported by this build of the converter";
#endif
   return "compression " + QuoteText(method) + " is not supported (zlib, gzip, zstd or none)";
}

// Text with the white space at both ends removed.
static std::string Trim(const std::string &text)
{
   size_t first = 0, last = text.size();
   while (first < last && std::isspace((unsigned char)text[first]))
      first++;
   while (last > first && std::isspace((unsigned char)text[last - 1]))
      last--;
   return text.substr(first, last - first);
}

// ---------------------------------------------------------------------------
// ParseCsvCells
// in:  GIDs as decimal numbers separated by commas, with any white space
//      around them; one comma after the last number is allowed
// out: "" and the GIDs, at most limit + 1 of them (the text past those is
//      not looked at), or the fault with gids holding the cells before it
// ---------------------------------------------------------------------------
std::string ParseCsvCells(const std::string &text, std::vector<uint32_t> &gids, size_t limit)
{
   gids.clear();
   for (size_t start = 0; gids.size() <= limit;) {
      size_t comma = text.find(',', start);
      bool last = comma == std::string::npos;
      std::string cell = Trim(text.substr(start, last ? std::string::npos : comma - start));
      if (cell.empty() && last)
         break;   // a comma after the last cell, or no cells at all
      char *stop = nullptr;
      errno = 0;
      unsigned long long gid = std::strtoull(cell.c_str(), &stop, 10);
      if (cell.empty())
         return "an empty cell";
      if (!std::isdigit((unsigned char)cell[0]) || *stop != '\0' || errno != 0 || gid > 0xFFFFFFFFull)
         return QuoteText(cell) + " is not a GID (a number from 0 to 4294967295)";
      gids.push_back(uint32_t(gid));
      if (last)
         break;
      start = comma + 1;
   }
   return "";
}

void BytesToGids(const std::vector<unsigned char> &bytes, std::vector<uint32_t> &gids)
{
   gids.clear();
   for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
      gids.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 |
                     uint32_t(bytes[i + 2]) << 16 | uint32_t(bytes[i + 3]) << 24);
}

// ---------------------------------------------------------------------------
// DecodePackedCells
// in:  a layer's base64 text, its compression ("" for none), its cells
// out: "" and its GIDs, one more than cells when it holds too many, or the
//      fault of the data
// ---------------------------------------------------------------------------
std::string DecodePackedCells(const std::string &text, const std::string &compression, size_t cells,
                              std::vector<uint32_t> &gids)
{
   std::vector<unsigned char> packed, bytes;
   std::string fault = DecodeBase64(text, packed);
   if (fault.empty())
      fault = Decompress(compression, packed, 4 * cells, bytes);
   if (!fault.empty())
      return fault;
   if (bytes.size() > 4 * cells)
      return "data holds more than " + std::to_string(cells) + " cells, the layer has " +
             std::to_string(cells);
   if (bytes.size() % 4 != 0)
      return "data is " + std::to_string(bytes.size()) + " bytes, not whole 4-byte cells";
   BytesToGids(bytes, gids);
   return "";
}

bool HasZstd(void)
{
#ifdef LEDGE_HAVE_ZSTD
   return true;
#else
   return false;
#endif
}
