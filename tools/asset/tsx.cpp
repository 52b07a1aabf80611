#include "asset/tsx.h"

#include <pugixml.hpp>

#include <filesystem>
#include <vector>

#include "asset/files.h"
#include "asset/sheets.h"
#include "asset/tiled.h"
#include "asset/xmlmap.h"
#include "level/tiles.h"
#include "runtime/paths.h"

// -------------------------
// The collision tileset's picture, in RGBA.
static const unsigned char SolidFill[4] = {214, 92, 32, 160};    // value 1: a see-through orange
static const unsigned char SolidHatch[4] = {96, 32, 8, 220};     // its diagonal lines
static const unsigned char OtherMark[4] = {128, 128, 128, 160};  // values 2 to 255: a grey frame

std::string EncodeTsx(const std::string &name, const std::string &image)
{
   pugi::xml_document doc;
   pugi::xml_node tileset = StartTiledXml(doc, "tileset");
   tileset.append_attribute("name") = name.c_str();
   tileset.append_attribute("tilewidth") = int(TMX_TILE_PIXELS);
   tileset.append_attribute("tileheight") = int(TMX_TILE_PIXELS);
   tileset.append_attribute("tilecount") = int(TILE_COUNT);
   tileset.append_attribute("columns") = int(SHEET_TILES_ACROSS);
   pugi::xml_node picture = tileset.append_child("image");
   picture.append_attribute("source") = image.c_str();
   picture.append_attribute("width") = int(SHEET_SIDE);
   picture.append_attribute("height") = int(SHEET_SIDE);
   return SaveTiledXml(doc);
}

// ---------------------------------------------------------------------------
// DrawCollisionSheet
// Tile n of the sheet stands for collision value n: 0 is left clear, 1 is
// hatched orange, and every other value (passable, but not what a level
// maker means to place) gets a grey frame.
// ---------------------------------------------------------------------------
RgbaImage DrawCollisionSheet(void)
{
   RgbaImage sheet = {SHEET_SIDE, SHEET_SIDE, std::vector<unsigned char>(size_t(SHEET_SIDE) * SHEET_SIDE * 4, 0)};
   for (int y = 0; y < SHEET_SIDE; y++) {
      for (int x = 0; x < SHEET_SIDE; x++) {
         int tile = (y / TMX_TILE_PIXELS) * SHEET_TILES_ACROSS + x / TMX_TILE_PIXELS;
         int tx = x % TMX_TILE_PIXELS, ty = y % TMX_TILE_PIXELS;
         const unsigned char *colour = nullptr;
         if (tile == 1)
            colour = (tx + ty) % 4 == 0 ? SolidHatch : SolidFill;
         else if (tile > 1 && (tx == 0 || ty == 0 || tx == TMX_TILE_PIXELS - 1 || ty == TMX_TILE_PIXELS - 1))
            colour = OtherMark;
         if (colour)
            std::copy(colour, colour + 4, &sheet.rgba[(size_t(y) * SHEET_SIDE + x) * 4]);
      }
   }
   return sheet;
}

// Writes a TSX and its picture (made by draw into a path given) unless
// each exists already: a file of the level maker's own is never replaced.
static std::string WriteTileset(const std::filesystem::path &tsx, const std::string &name,
                                const std::string &image, std::string (*draw)(const char *, const std::string &),
                                const std::string &from)
{
   std::filesystem::path picture = tsx.parent_path() / std::filesystem::u8path(image);
   std::string error = MakeParentDirs(tsx.u8string());
   if (error.empty() && !std::filesystem::exists(picture)) {
      error = draw(picture.u8string().c_str(), from);
      if (!error.empty())
         return tsx.u8string() + ": not written, its picture cannot be made: " + error;
   }
   std::string text = EncodeTsx(name, image);
   if (error.empty())
      error = WriteFileAtomically(tsx.u8string(), std::vector<unsigned char>(text.begin(), text.end()));
   return error;
}

static std::string DrawPictureSheet(const char *pngpath, const std::string &tlepath)
{
   return ConvertTileSetToPng(tlepath.c_str(), pngpath);
}

static std::string DrawCollisionFile(const char *pngpath, const std::string &)
{
   return WritePngFile(pngpath, DrawCollisionSheet());
}

// ---------------------------------------------------------------------------
// WriteMissingTilesets
// in:  the TMX's path, the two tilesets as it names them (relative to its
//      directory), and the tile set whose tiles the picture tileset shows
// out: "" when both exist, as found or as written here, or the fault. A
//      written tileset shows its picture from <name>.png beside it; Tiled
//      counts a tileset's tiles from its picture, so without one it would
//      move the collision tileset's first GID when it saves the map.
// ---------------------------------------------------------------------------
std::string WriteMissingTilesets(const std::string &tmxpath, const std::string &tileset,
                                 const std::string &collisionset, const std::string &tilespath)
{
   std::filesystem::path dir = std::filesystem::u8path(tmxpath).parent_path();
   std::filesystem::path pictures = dir / std::filesystem::u8path(tileset),
                         collision = dir / std::filesystem::u8path(collisionset);
   std::string error;
   if (!std::filesystem::exists(pictures)) {
      std::string name = pictures.stem().u8string();
      if (name == CollisionTilesetName)
         name = "tiles";
      error = WriteTileset(pictures, name, pictures.stem().u8string() + ".png", DrawPictureSheet, tilespath);
   }
   if (error.empty() && !std::filesystem::exists(collision))
      error = WriteTileset(collision, CollisionTilesetName, collision.stem().u8string() + ".png", DrawCollisionFile, "");
   return error;
}
