// Layer data: base64, the three packings and CSV, each on raw fuzzed text
// (never more than the limit unpacked, each fault one printable line once
// escaped, and the escape undone gives the fault back) and each as a round
// trip (what the libraries pack and we encode comes back whole).
#include <zlib.h>
#ifdef LEDGE_HAVE_ZSTD
#include <zstd.h>
#endif

#include <cstdint>
#include <string>

#include "asset/layerdata.h"
#include "asset/tiled.h"
#include "support.h"

// EscapeText undone: \\ and \xNN back to the bytes they stand for.
static std::string Unescape(const std::string &text)
{
   std::string out;
   for (size_t i = 0; i < text.size(); i++) {
      if (text[i] != '\\') {
         out += text[i];
      } else if (i + 1 < text.size() && text[i + 1] == '\\') {
         out += '\\';
         i++;
      } else {
         ExpectTrue(i + 3 < text.size() && text[i + 1] == 'x', "a lone backslash in escaped text");
         out += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
         i += 3;
      }
   }
   return out;
}

// A fault of the layer data, printed as the converter prints it.
static void ExpectFault(const std::string &fault)
{
   ExpectTrue(!fault.empty(), "an empty fault");
   std::string escaped = EscapeText(fault);
   ExpectMessage(escaped, 1);
   ExpectTrue(Unescape(escaped) == fault, "escaping loses part of the fault: " + escaped);
}

// Standard padded base64, a line break every 76 digits as some writers do.
static std::string EncodeBase64(const std::vector<unsigned char> &bytes)
{
   static const char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
   std::string text;
   for (size_t i = 0; i < bytes.size(); i += 3) {
      uint32_t group = uint32_t(bytes[i]) << 16;
      if (i + 1 < bytes.size())
         group |= uint32_t(bytes[i + 1]) << 8;
      if (i + 2 < bytes.size())
         group |= bytes[i + 2];
      for (size_t k = 0; k < 4; k++)
         text += i + k <= bytes.size() ? digits[(group >> (18 - 6 * k)) & 63] : '=';
      if (text.size() % 77 == 76)
         text += '\n';
   }
   return text;
}

// bytes packed by zlib as a zlib or gzip stream, or by zstd; false when
// this build has no such packer.
static bool Pack(const std::string &method, const std::vector<unsigned char> &bytes,
                 std::vector<unsigned char> &packed)
{
   if (method == "zstd") {
#ifdef LEDGE_HAVE_ZSTD
      packed.resize(ZSTD_compressBound(bytes.size()));
      size_t got = ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(), 3);
      ExpectTrue(!ZSTD_isError(got), "zstd cannot pack");
      packed.resize(got);
      return true;
#else
      return false;
#endif
   }
   z_stream stream = {};
   ExpectTrue(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED,
                           method == "gzip" ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) == Z_OK,
              "zlib cannot start packing");
   packed.resize(deflateBound(&stream, bytes.size()) + 32);
   stream.next_in = const_cast<unsigned char *>(bytes.data());
   stream.avail_in = unsigned(bytes.size());
   stream.next_out = packed.data();
   stream.avail_out = unsigned(packed.size());
   ExpectTrue(deflate(&stream, Z_FINISH) == Z_STREAM_END, "zlib cannot pack");
   packed.resize(stream.total_out);
   deflateEnd(&stream);
   return true;
}

static const char *const Methods[] = {"", "zlib", "gzip", "zstd"};

// Raw text as base64, then unpacked by each method into at most limit + 1 bytes.
static void DecodeRaw(const std::string &text, size_t limit)
{
   std::vector<unsigned char> packed, bytes;
   std::string fault = DecodeBase64(text, packed);
   if (!fault.empty()) {
      ExpectFault(fault);
      packed.assign(text.begin(), text.end());
   }
   for (const char *method : Methods) {
      fault = Decompress(method, packed, limit, bytes);
      if (!fault.empty())
         ExpectFault(fault);
      else
         ExpectTrue(bytes.size() <= limit + 1, std::string("\"") + method + "\" unpacks past its limit");
      std::vector<uint32_t> gids;
      fault = DecodePackedCells(text, method, limit / 4, gids);
      if (!fault.empty())
         ExpectFault(fault);
      else
         ExpectTrue(gids.size() <= limit / 4 + 1, std::string("\"") + method + "\" decodes past its cells");
   }
}

// The bytes packed, encoded, decoded and unpacked: whole under a limit that
// holds them, cut to limit + 1 under one that does not.
static void RoundTrip(const std::vector<unsigned char> &bytes, size_t limit)
{
   for (const char *method : Methods) {
      std::vector<unsigned char> packed = bytes, decoded, unpacked;
      if (*method && !Pack(method, bytes, packed))
         continue;
      std::string fault = DecodeBase64(EncodeBase64(packed), decoded);
      ExpectTrue(fault.empty() && decoded == packed, "base64 does not decode what it encoded");
      fault = Decompress(method, packed, limit, unpacked);
      ExpectTrue(fault.empty(), std::string("\"") + method + "\" refuses what its library packed: " + fault);
      size_t expected = bytes.size() <= limit ? bytes.size() : limit + 1;
      ExpectTrue(unpacked.size() == expected &&
                    std::equal(unpacked.begin(), unpacked.end(), bytes.begin()),
                 std::string("\"") + method + "\" does not unpack what its library packed");
      std::vector<uint32_t> gids, wanted;
      BytesToGids(bytes, wanted);
      fault = DecodePackedCells(EncodeBase64(packed), method, wanted.size(), gids);
      if (bytes.size() % 4 == 0)
         ExpectTrue(fault.empty() && gids == wanted,
                    std::string("\"") + method + "\" cells do not decode as packed: " + fault);
   }
}

// Raw CSV text; then the input's GIDs written as Tiled writes them, read back.
static void CsvCells(const std::string &text, const std::vector<unsigned char> &bytes)
{
   std::vector<uint32_t> gids, again;
   std::string fault = ParseCsvCells(text, gids, bytes.size() / 4);
   if (!fault.empty())
      ExpectFault(fault);
   ExpectTrue(gids.size() <= bytes.size() / 4 + 1, "CSV reads past its limit");
   BytesToGids(bytes, gids);
   ExpectTrue(gids.size() == bytes.size() / 4, "BytesToGids does not make one GID per 4 bytes");
   std::string csv = "\n";
   for (size_t i = 0; i < gids.size(); i++)
      csv += std::to_string(gids[i]) + (i + 1 < gids.size() ? (i % 7 == 6 ? ",\n" : ",") : "\n");
   fault = ParseCsvCells(csv, again);
   ExpectTrue(fault.empty() && again == gids, "CSV does not read back the GIDs written: " + fault);
}

// The first byte picks the limit; the rest is the text or the bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   if (size < 1)
      return 0;
   size_t limit = size_t(data[0]) * 16;
   std::vector<unsigned char> bytes(data + 1, data + size);
   std::string text(bytes.begin(), bytes.end());
   DecodeRaw(text, limit);
   RoundTrip(bytes, limit);
   CsvCells(text, bytes);
   return 0;
}
