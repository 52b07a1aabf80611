#include "asset/zip.h"

#include <zlib.h>

#include <cstdint>

// -------------------------
// The fields of the zip format that this writer uses.
enum : uint32_t {
   ZIP_LOCAL_SIGNATURE = 0x04034b50,     // "PK\3\4", before each file's data
   ZIP_CENTRAL_SIGNATURE = 0x02014b50,   // "PK\1\2", one a file in the central directory
   ZIP_END_SIGNATURE = 0x06054b50,       // "PK\5\6", the end of the central directory
   ZIP_STORED = 0,                       // method: the bytes as they are
   ZIP_DEFLATED = 8,                     // method: raw deflate
   ZIP_NEEDS_STORED = 10,                // version needed to extract a stored file or a folder (1.0)
   ZIP_NEEDS_DEFLATED = 20,              // version needed to extract a deflated file (2.0)
   ZIP_MADE_BY_UNIX = 3 << 8 | 20,       // made by: Unix attributes, format version 2.0
   ZIP_UTF8_NAME = 1 << 11,              // flag: the name is UTF-8
   ZIP_DOS_FOLDER = 0x10,                // the DOS attribute of a folder
   ZIP_MODE_FOLDER = 040755,             // Unix modes, in the top half of the external attributes
   ZIP_MODE_PROGRAM = 0100755,
   ZIP_MODE_FILE = 0100644,
   ZIP_MOST_ENTRIES = 0xFFFF             // entries the end record counts without Zip64
};

enum { ZIP_FIRST_YEAR = 1980 };          // DOS dates count from it

static const uint64_t ZipMostBytes = 0xFFFFFFFFu;   // the largest size or offset without Zip64

static void Put16(std::vector<unsigned char> &out, uint32_t value)
{
   out.push_back(value & 0xFF);
   out.push_back(value >> 8 & 0xFF);
}

static void Put32(std::vector<unsigned char> &out, uint32_t value)
{
   Put16(out, value & 0xFFFF);
   Put16(out, value >> 16);
}

// One file's header fields, the same in its local header and its central entry.
struct ZipHeader {
   uint32_t needs, flags, method, time, date, crc, packed, size;
};

// ---------------------------------------------------------------------------
// DosTime
// in:  a moment
// out: its local date and time as DOS writes them (two-second steps);
//      before 1980, which DOS cannot date, the first moment of 1980
// ---------------------------------------------------------------------------
static void DosTime(std::time_t when, uint32_t &time, uint32_t &date)
{
   std::tm *local = std::localtime(&when);
   if (!local || local->tm_year + 1900 < ZIP_FIRST_YEAR) {
      time = 0;
      date = 1 << 5 | 1;
      return;
   }
   time = uint32_t(local->tm_hour) << 11 | uint32_t(local->tm_min) << 5 | uint32_t(local->tm_sec / 2);
   date = uint32_t(local->tm_year + 1900 - ZIP_FIRST_YEAR) << 9 | uint32_t(local->tm_mon + 1) << 5 |
          uint32_t(local->tm_mday);
}

// Raw deflate at the best compression, or false when zlib fails.
static bool Deflate(const std::vector<unsigned char> &bytes, std::vector<unsigned char> &packed)
{
   z_stream stream = {};
   if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      return false;
   packed.resize(deflateBound(&stream, uLong(bytes.size())));
   stream.next_in = const_cast<Bytef *>(bytes.data());
   stream.avail_in = uInt(bytes.size());
   stream.next_out = packed.data();
   stream.avail_out = uInt(packed.size());
   bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
   packed.resize(stream.total_out);
   deflateEnd(&stream);
   return done;
}

static void PutHeader(std::vector<unsigned char> &out, const ZipHeader &header)
{
   Put16(out, header.needs);
   Put16(out, header.flags);
   Put16(out, header.method);
   Put16(out, header.time);
   Put16(out, header.date);
   Put32(out, header.crc);
   Put32(out, header.packed);
   Put32(out, header.size);
}

static bool IsFolder(const ZipEntry &entry)
{
   return !entry.name.empty() && entry.name.back() == '/';
}

// Names of bytes outside ASCII are flagged UTF-8, so that the desktop does
// not read them in an old DOS code page.
static uint32_t NameFlags(const std::string &name)
{
   for (unsigned char c : name)
      if (c >= 0x80)
         return ZIP_UTF8_NAME;
   return 0;
}

// ---------------------------------------------------------------------------
// EncodeZip
// Each entry's local header and data, in order, then the central directory
// and its end record. The sizes are known before each header is written, so
// no entry needs a data descriptor; a folder is an empty stored entry.
// ---------------------------------------------------------------------------
std::string EncodeZip(const std::vector<ZipEntry> &entries, std::time_t when, std::vector<unsigned char> &zip)
{
   zip.clear();
   if (entries.size() > ZIP_MOST_ENTRIES)
      return std::to_string(entries.size()) + " entries, more than a zip holds without Zip64 (" +
             std::to_string(unsigned(ZIP_MOST_ENTRIES)) + ")";
   std::vector<unsigned char> central;
   uint32_t time, date;
   DosTime(when, time, date);
   for (const ZipEntry &entry : entries) {
      if (entry.bytes.size() > ZipMostBytes || entry.name.size() > 0xFFFF)
         return entry.name + ": too large for a zip without Zip64";
      ZipHeader header = {ZIP_NEEDS_STORED, NameFlags(entry.name), ZIP_STORED, time, date, 0, 0,
                          uint32_t(entry.bytes.size())};
      header.crc = uint32_t(crc32(0, entry.bytes.data(), uInt(entry.bytes.size())));
      std::vector<unsigned char> packed;
      const std::vector<unsigned char> *data = &entry.bytes;
      if (!entry.bytes.empty()) {
         if (!Deflate(entry.bytes, packed))
            return entry.name + ": cannot compress it";
         if (packed.size() < entry.bytes.size()) {
            header.needs = ZIP_NEEDS_DEFLATED;
            header.method = ZIP_DEFLATED;
            data = &packed;
         }
      }
      header.packed = uint32_t(data->size());
      uint64_t offset = zip.size();
      if (offset > ZipMostBytes)
         return entry.name + ": starts past 4 GiB, beyond a zip without Zip64";
      Put32(zip, ZIP_LOCAL_SIGNATURE);
      PutHeader(zip, header);
      Put16(zip, uint32_t(entry.name.size()));
      Put16(zip, 0);   // no extra field
      zip.insert(zip.end(), entry.name.begin(), entry.name.end());
      zip.insert(zip.end(), data->begin(), data->end());

      uint32_t mode = IsFolder(entry) ? uint32_t(ZIP_MODE_FOLDER)
                      : entry.executable ? uint32_t(ZIP_MODE_PROGRAM) : uint32_t(ZIP_MODE_FILE);
      Put32(central, ZIP_CENTRAL_SIGNATURE);
      Put16(central, ZIP_MADE_BY_UNIX);
      PutHeader(central, header);
      Put16(central, uint32_t(entry.name.size()));
      Put16(central, 0);   // no extra field
      Put16(central, 0);   // no comment
      Put16(central, 0);   // on the first disk
      Put16(central, 0);   // internal attributes: binary
      Put32(central, mode << 16 | (IsFolder(entry) ? uint32_t(ZIP_DOS_FOLDER) : 0u));
      Put32(central, uint32_t(offset));
      central.insert(central.end(), entry.name.begin(), entry.name.end());
   }
   uint64_t start = zip.size();
   if (start + central.size() > ZipMostBytes)
      return "the archive would pass 4 GiB, beyond a zip without Zip64";
   zip.insert(zip.end(), central.begin(), central.end());
   Put32(zip, ZIP_END_SIGNATURE);
   Put16(zip, 0);   // this disk
   Put16(zip, 0);   // the disk the central directory starts on
   Put16(zip, uint32_t(entries.size()));
   Put16(zip, uint32_t(entries.size()));
   Put32(zip, uint32_t(central.size()));
   Put32(zip, uint32_t(start));
   Put16(zip, 0);   // no comment
   return "";
}
