// ledge-asset: converts content between common formats and the game's own.
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>

#include "asset/commands.h"
#include "runtime/platform.h"

// ---------------------------------------------------------------------------
// TextLines
// What a command writes on out or err, handed on line by line through the
// platform's PrintText, so a Windows console shows its paths' letters.
// ---------------------------------------------------------------------------
class TextLines : public std::streambuf {
 public:
   explicit TextLines(FILE *stream) : stream(stream) {}
   ~TextLines() override { sync(); }

 protected:
   int overflow(int c) override
   {
      if (c == traits_type::eof())
         return traits_type::not_eof(c);
      line += char(c);
      if (c == '\n')
         sync();
      return c;
   }
   int sync() override
   {
      if (!line.empty())
         PrintText(stream, line);
      line.clear();
      return 0;
   }

 private:
   FILE *stream;       // stdout or stderr
   std::string line;   // what is written since the last whole line
};

int main(int argc, char **argv)
{
   ReadArguments(argc, argv);
   TextLines outlines(stdout), errlines(stderr);
   std::ostream out(&outlines), err(&errlines);
   return RunAssetTool(argc, argv, out, err);
}
