// ledge-asset: converts content between common formats and the game's own.
#include <iostream>

#include "asset/commands.h"

int main(int argc, char **argv)
{
   return RunAssetTool(argc, argv, std::cout, std::cerr);
}
