#include "runtime/fatal.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "runtime/platform.h"

// The length of the UTF-8 sequence at text[i] when it is whole and stands
// for a printable character, else 0. C1 controls, line and paragraph
// separators and the direction overrides count as unprintable: each can
// break a line or change how a terminal shows what follows.
static size_t PrintableLength(const std::string &text, size_t i)
{
   unsigned char c = text[i];
   if (c >= 0x20 && c < 0x7F)
      return 1;
   size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
   if (length == 0 || i + length > text.size())
      return 0;
   uint32_t code = c & (0x7F >> length);
   for (size_t k = 1; k < length; k++) {
      unsigned char next = text[i + k];
      if ((next & 0xC0) != 0x80)
         return 0;
      code = code << 6 | (next & 0x3F);
   }
   static const uint32_t lowest[5] = {0, 0, 0x80, 0x800, 0x10000};
   if (code < lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return 0;   // overlong, past Unicode, or a surrogate
   if (code <= 0x9F || (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
      return 0;
   return length;
}

// ---------------------------------------------------------------------------
// EscapeWith
// A doubled backslash tells a backslash in a name from the one of an \xNN.
// On Windows no file name holds a backslash, so a path's separators stay
// single, as the user types them, and \xNN still stands only for a byte.
// ---------------------------------------------------------------------------
static std::string EscapeWith(const std::string &text, bool doublebackslash)
{
   std::string out;
   for (size_t i = 0; i < text.size();) {
      size_t length = PrintableLength(text, i);
      if (text[i] == '\\') {
         out += doublebackslash ? "\\\\" : "\\";
         i++;
      } else if (length > 0) {
         out.append(text, i, length);
         i += length;
      } else {
         char hex[8];
         std::snprintf(hex, sizeof hex, "\\x%02X", (unsigned char)text[i]);
         out += hex;
         i++;
      }
   }
   return out;
}

std::string EscapeText(const std::string &text)
{
   return EscapeWith(text, !BackslashSeparates());
}

std::string EscapeName(const std::string &text)
{
   return EscapeWith(text, true);
}

static const char *FaultProgram = "ledge";   // the name before a fault line; written by SetFaultProgram

void SetFaultProgram(const char *name)
{
   FaultProgram = name;
}

// ---------------------------------------------------------------------------
// FatalError
// The library is shut down first, so the graphics mode is gone and the line
// is readable on a text console too; then exit status 1. Nothing else of the
// half-started program is worth running on the way out.
// ---------------------------------------------------------------------------
void FatalError(const std::string &message)
{
   allegro_exit();
   std::string line = std::string(FaultProgram) + ": " + EscapeText(message);
   PrintText(stderr, line + "\n");
   ShowFaultLine(line);
   std::_Exit(1);
}

// A piece of input of any length (a name of a megabyte, a path of a hundred)
// is quoted by its first bytes, so that every message stays a line a reader
// can take in.
std::string ExcerptText(const std::string &text)
{
   if (text.size() <= QUOTE_BYTES)
      return text;
   size_t cut = QUOTE_BYTES;
   while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
      cut--;
   return text.substr(0, cut) + "...";
}

std::string QuoteText(const std::string &text)
{
   return "\"" + ExcerptText(text) + "\"";
}
