// same_meaning: whether one content file means what another does, for the
// end-to-end scripts that check what a real Tiled saves.
//
//   same_meaning WANT GOT
//
// Exits 0 when GOT means what WANT does; else prints the first difference
// on stdout and exits 1; 2 for a wrong command line.
#include <cstdio>
#include <string>

#include "support/meaning.h"

int main(int argc, char **argv)
{
   if (argc != 3) {
      std::fprintf(stderr, "usage: same_meaning WANT GOT\n");
      return 2;
   }
   std::string difference = CompareMeaning(argv[1], argv[2]);
   if (difference.empty())
      return 0;
   std::printf("%s\n", difference.c_str());
   return 1;
}
