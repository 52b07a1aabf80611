// ledge-art OUTDIR: draw the built-in art and write it into OUTDIR: the tile
// sheets and their Tiled tilesets (that of the pictures with the terrain set
// that joins the materials and the property solid of the ground), Tiled's
// Automapping rules that set the collision from the pictures, the
// background and the character's strips.
// OUTDIR and its parents are created when they do not exist.
// ledge-art --icon FILE.ico: draw the programs' Windows icon, the hero's head.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "automap.h"
#include "background.h"
#include "character.h"
#include "icon.h"
#include "image.h"
#include "terrain.h"
#include "tiles.h"

// Write one text file; "" or the fault.
static std::string WriteText(const std::string &path, const std::string &text)
{
   FILE *file = std::fopen(path.c_str(), "wb");
   if (!file)
      return path + ": cannot open for writing";
   bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
   ok = std::fclose(file) == 0 && ok;
   return ok ? "" : path + ": cannot write";
}

// The Tiled tileset that names one 256x256 sheet of 16x16 tiles; inside
// holds the lines that follow its image.
static std::string TilesetXml(const std::string &name, const std::string &inside)
{
   return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"" + name +
          "\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"256\" columns=\"16\">\n"
          " <image source=\"" + name + ".png\" width=\"256\" height=\"256\"/>\n" +
          inside + "</tileset>\n";
}

// Create dir and every directory above it that is missing; "" or the fault.
static std::string MakeDirs(const std::string &dir)
{
   std::error_code failure;
   std::filesystem::create_directories(dir, failure);
   if (failure)
      return dir + ": cannot create the directory: " + failure.message();
   return "";
}

// ---------------------------------------------------------------------------
// WriteAll
// Every file in turn; stops at the first fault and returns it.
// ---------------------------------------------------------------------------
static std::string WriteAll(const std::string &dir)
{
   std::string error = MakeDirs(dir);
   if (error.empty())
      error = MakeDirs(dir + "/tovarick");
   if (error.empty())
      error = MakeDirs(dir + "/automap");
   if (error.empty())
      error = WritePng(dir + "/tiles.png", DrawTileSheet(), true);
   if (error.empty())
      error = WritePng(dir + "/collision.png", DrawCollisionSheet(), true);
   if (error.empty())
      error = WriteText(dir + "/tiles.tsx", TilesetXml("tiles", TerrainSetXml()));
   if (error.empty())
      error = WriteText(dir + "/collision.tsx", TilesetXml("collision", ""));
   if (error.empty())
      error = WriteText(dir + "/" + AutomapRulesFile, AutomapRulesText());
   if (error.empty())
      error = WriteText(dir + "/" + AutomapClearFile, ClearRulesTmx());
   if (error.empty())
      error = WriteText(dir + "/" + AutomapSolidFile, SolidRulesTmx());
   if (error.empty())
      error = WritePng(dir + "/background.png", DrawBackground(), false);
   for (int i = 0; i < CHARACTER_STRIPS && error.empty(); i++)
      error = WritePng(dir + "/tovarick/" + StripName(i) + ".png", DrawStrip(i), true);
   return error;
}

int main(int argc, char **argv)
{
   if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
      std::printf("usage: ledge-art OUTDIR\n       ledge-art --icon FILE.ico\n");
      return 0;
   }
   bool icon = argc == 3 && std::string(argv[1]) == "--icon";
   if ((argc != 2 || argv[1][0] == '-') && !icon) {   // an option is no folder to fill with art
      std::fprintf(stderr, "usage: ledge-art OUTDIR\n       ledge-art --icon FILE.ico\n");
      return 2;
   }
   std::string error = icon ? WriteIcon(argv[2]) : WriteAll(argv[1]);
   if (!error.empty()) {
      std::fprintf(stderr, "ledge-art: %s\n", error.c_str());
      return 1;
   }
   return 0;
}
