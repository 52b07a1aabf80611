/*
 * Gives the fuzz targets a one-time headless library set-up, a scratch directory for input files
 * and the checks on loader messages. Files are written under a directory that the first path
 * request creates. Every check that fails ends in FuzzFailure, which prints the reason and aborts,
 * so code after a check can rely on what it tested.
 */
#include "support.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "runtime/buffer.h"

void StartFuzzLibrary(void)
{
   static bool started = false;
   if (started)
      return;
   started = true;
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      FuzzFailure(std::string("cannot install the library: ") + allegro_error);
   // The depth is set before CreateBuffer so that bitmaps made from here on default to 16 bits,
   // the layout Pixel16 reads.
   set_color_depth(16);
   CreateBuffer();
}

static std::string TemporaryDir;   // made by the first FuzzPath, removed at exit

static void RemoveTemporaryDir(void)
{
   // The error_code overload reports a failed removal here instead of throwing out of an exit
   // handler. abort runs no exit handlers, so the directory stays behind after a FuzzFailure.
   std::error_code ignored;
   std::filesystem::remove_all(TemporaryDir, ignored);
}

std::string FuzzPath(const std::string &name)
{
   if (TemporaryDir.empty()) {
      const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
      std::string pattern = std::string(base) + "/ledge-fuzz-XXXXXX";
      // mkdtemp replaces the six X characters in place, so pattern holds the real directory name
      // afterwards.
      if (!mkdtemp(&pattern[0]))
         FuzzFailure("cannot make a temporary directory in " + std::string(base));
      TemporaryDir = pattern;
      std::atexit(RemoveTemporaryDir);
   }
   return TemporaryDir + "/" + name;
}

std::string WriteFuzzFile(const std::string &name, const uint8_t *data, size_t size)
{
   std::string path = FuzzPath(name);
   FILE *file = std::fopen(path.c_str(), "wb");
   // An empty input skips fwrite and leaves an empty file. fclose is checked too, since buffered
   // bytes may only reach the file there.
   if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
      FuzzFailure("cannot write " + path);
   return path;
}

std::string WriteFuzzText(const std::string &name, const std::string &text)
{
   return WriteFuzzFile(name, (const uint8_t *)text.data(), text.size());
}

void FuzzFailure(const std::string &what)
{
   std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
   std::fflush(stderr);
   std::abort();
}

void ExpectTrue(bool holds, const std::string &what)
{
   if (!holds)
      FuzzFailure(what);
}

// ---------------------------------------------------------------------------
// PrintableLine
// in:  one line of a message, without its line break
// out: "" when it is well-formed UTF-8 free of C0 controls, DEL and C1
//      controls (any of which a terminal may act on), else what is wrong
// ---------------------------------------------------------------------------
static std::string PrintableLine(const std::string &line)
{
   for (size_t i = 0; i < line.size();) {
      unsigned char c = line[i];
      size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3
                    : (c & 0xF8) == 0xF0 ? 4 : 0;
      if (length == 0 || i + length > line.size())
         return "byte " + std::to_string(c) + " at " + std::to_string(i) + " is not UTF-8";
      // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3
      // and 4. For C2 85, 0xC2 gives 2, then 2 << 6 | 5 is 0x85, refused below as a C1 control.
      uint32_t code = length == 1 ? c : c & (0x7F >> length);
      for (size_t k = 1; k < length; k++) {
         unsigned char next = line[i + k];
         if ((next & 0xC0) != 0x80)
            return "byte " + std::to_string(next) + " at " + std::to_string(i + k) + " is not UTF-8";
         code = code << 6 | (next & 0x3F);
      }
      if (code < 0x20 || (code >= 0x7F && code < 0xA0))
         return "control character " + std::to_string(code) + " at " + std::to_string(i);
      i += length;
   }
   return "";
}

void ExpectMessage(const std::string &message, size_t maxlines)
{
   size_t lines = 0;
   size_t start = 0;
   // With <=, an empty message or one ending in a line break yields a last empty line, which
   // fails: "a\n" has size 2 and start reaches 2.
   while (start <= message.size()) {
      size_t end = message.find('\n', start);
      if (end == std::string::npos)
         end = message.size();
      std::string line = message.substr(start, end - start);
      std::string fault = line.empty() ? "an empty line" : PrintableLine(line);
      if (!fault.empty())
         FuzzFailure("message line " + std::to_string(lines + 1) + ": " + fault + ": " + message);
      lines++;
      start = end + 1;
   }
   ExpectTrue(lines <= maxlines, "message of " + std::to_string(lines) + " lines, at most " +
                                     std::to_string(maxlines) + " expected: " + message);
}

void ExpectFileMessage(const std::string &message, const std::string &path)
{
   ExpectMessage(message, 1);
   ExpectTrue(message.compare(0, path.size() + 2, path + ": ") == 0,
              "message does not start with \"" + path + ": \": " + message);
}
