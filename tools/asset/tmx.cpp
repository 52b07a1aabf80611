#include "asset/tmx.h"

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <new>
#include <stdexcept>
#include <vector>

#include "asset/files.h"
#include "asset/ground.h"
#include "asset/jsonmap.h"
#include "asset/tsx.h"
#include "asset/units.h"
#include "asset/xmlmap.h"
#include "players/player.h"
#include "runtime/datafile.h"
#include "runtime/paths.h"

static const char TiledFileKind[] = "a Tiled file of the largest map the converter takes";

// An external tileset's file, read into tileset; its fault kept there.
static void ReadTilesetFile(const std::string &file, TiledTileset &tileset)
{
   std::string label = "tileset " + QuoteText(tileset.source);
   if (tileset.source.size() > NAMED_PATH_LIMIT) {
      tileset.fault = label + ": its source is " + std::to_string(tileset.source.size()) +
                      " bytes long, longer than a file's path may be";
      return;
   }
   std::vector<unsigned char> text;
   std::string error = ReadSourceFile(file.c_str(), TILED_FILE_LIMIT, TiledFileKind, text);
   if (!error.empty()) {
      tileset.fault = label + ": " + error;
      return;
   }
   std::string fault = IsJsonName(file) ? ReadJsonTileset(text, tileset) : ReadXmlTileset(text, tileset);
   if (!fault.empty())
      tileset.fault = label + " (" + file + "): " + fault;
}

// ---------------------------------------------------------------------------
// ReadTilesetFiles
// Each external tileset of the map, read from its file, named relative to
// the map's directory, as TSX or as JSON; a file that cannot be read leaves
// its fault in the tileset. A file named by several tilesets is read once.
// ---------------------------------------------------------------------------
static void ReadTilesetFiles(const char *mappath, TiledMap &tiled, std::vector<std::string> *read)
{
   std::map<std::string, TiledTileset> done;   // what each file read gave, by its path
   for (TiledTileset &tileset : tiled.tilesets) {
      if (tileset.source.empty())
         continue;
      std::string file =
         (std::filesystem::u8path(mappath).parent_path() / std::filesystem::u8path(tileset.source)).lexically_normal().u8string();
      auto found = done.find(file);
      if (found != done.end()) {
         TiledTileset same = found->second;
         same.firstgid = tileset.firstgid;
         same.source = tileset.source;
         tileset = same;
         continue;
      }
      if (read)
         read->push_back(file);
      ReadTilesetFile(file, tileset);
      done[file] = tileset;
   }
}

std::string ReadTiledMap(const char *path, TiledMap &tiled, std::vector<std::string> *read)
{
   std::vector<unsigned char> text;
   std::string error = ReadSourceFile(path, TILED_FILE_LIMIT, TiledFileKind, text);
   if (!error.empty())
      return EscapeText(error);
   std::string fault = IsJsonName(path) ? ReadJsonMap(text, tiled) : ReadXmlMap(text, tiled);
   if (!fault.empty())
      return ListFaults(path, {fault});
   ReadTilesetFiles(path, tiled, read);
   return "";
}

// ---------------------------------------------------------------------------
// ReadTmxMap
// The file's syntax is told by its name, as Tiled tells it: JSON for
// .json, .tmj and .tsj, XML for any other. Memory that runs out on a huge
// map is a fault of that map, not the end of the program.
// ---------------------------------------------------------------------------
std::string ReadTmxMap(const char *path, const TmxLayerNames &names, MapFile &map, std::vector<std::string> *read,
                       SolidTiles *solid)
{
   try {
      TiledMap tiled;
      std::string fault = ReadTiledMap(path, tiled, read);
      if (!fault.empty())
         return fault;
      fault = ListFaults(path, CheckTiledMap(tiled, names, map));
      if (fault.empty() && solid)
         *solid = FindSolidTiles(tiled);
      return fault;
   } catch (const std::bad_alloc &) {
      return ListFaults(path, {"not enough memory to read the map"});
   } catch (const std::length_error &) {
      return ListFaults(path, {"not enough memory to read the map"});
   }
}

// A plane as Tiled's CSV: one line per row, value v as GID firstgid + v and
// value 0 as the empty GID 0.
static std::string PlaneToCsv(const std::vector<unsigned char> &plane, int width, int height,
                              uint32_t firstgid)
{
   std::string csv = "\n";
   for (int row = 0; row < height; row++) {
      for (int col = 0; col < width; col++) {
         unsigned char value = plane[size_t(row) * width + col];
         csv += std::to_string(value == 0 ? 0 : firstgid + value);
         if (col < width - 1 || row < height - 1)
            csv += ",";
      }
      csv += "\n";
   }
   return csv;
}

// One <layer> with CSV data; opacity null for a fully opaque layer.
static void AppendLayer(pugi::xml_node map, int id, const char *name, const char *opacity,
                        const MapFile &file, const std::vector<unsigned char> &plane,
                        uint32_t firstgid)
{
   pugi::xml_node layer = map.append_child("layer");
   layer.append_attribute("id") = id;
   layer.append_attribute("name") = name;
   layer.append_attribute("width") = file.width;
   layer.append_attribute("height") = file.height;
   if (opacity)
      layer.append_attribute("opacity") = opacity;
   pugi::xml_node data = layer.append_child("data");
   data.append_attribute("encoding") = "csv";
   data.append_child(pugi::node_pcdata).set_value(PlaneToCsv(plane, file.width, file.height, firstgid).c_str());
}

// The object layer of an exported map: a point named start where the game
// starts its character, whatever the map, so that Tiled shows the place.
static void AppendStartObject(pugi::xml_node map, int id)
{
   pugi::xml_node layer = map.append_child("objectgroup");
   layer.append_attribute("id") = id;
   layer.append_attribute("name") = "objects";
   pugi::xml_node start = layer.append_child("object");
   start.append_attribute("id") = 1;
   start.append_attribute("name") = "start";
   start.append_attribute("x") = int(TOVARICK_START_X) / int(WORLD_PER_TILED);
   start.append_attribute("y") = int(TOVARICK_START_Y) / int(WORLD_PER_TILED);
   start.append_child("point");
}

// ---------------------------------------------------------------------------
// EncodeTmxMap
// The map as Tiled writes one: picture tiles from GID 1 in tileset, the
// collision values from GID 257 in collisionset, the collision layer half
// transparent between the two picture layers, as in the map file, then the
// start's point object.
// ---------------------------------------------------------------------------
std::string EncodeTmxMap(const MapFile &map, const std::string &tileset, const std::string &collisionset)
{
   pugi::xml_document doc;
   pugi::xml_node root = StartTiledXml(doc, "map");
   root.append_attribute("orientation") = "orthogonal";
   root.append_attribute("renderorder") = "right-down";
   root.append_attribute("width") = map.width;
   root.append_attribute("height") = map.height;
   root.append_attribute("tilewidth") = int(TMX_TILE_PIXELS);
   root.append_attribute("tileheight") = int(TMX_TILE_PIXELS);
   root.append_attribute("infinite") = 0;
   root.append_attribute("nextlayerid") = 5;
   root.append_attribute("nextobjectid") = 2;
   pugi::xml_node tiles = root.append_child("tileset");
   tiles.append_attribute("firstgid") = int(TILES_FIRSTGID);
   tiles.append_attribute("source") = tileset.c_str();
   pugi::xml_node collision = root.append_child("tileset");
   collision.append_attribute("firstgid") = int(COLLISION_FIRSTGID);
   collision.append_attribute("source") = collisionset.c_str();
   AppendLayer(root, 1, "back", nullptr, map, map.entity, TILES_FIRSTGID);
   AppendLayer(root, 2, "collision", "0.5", map, map.slope, COLLISION_FIRSTGID);
   AppendLayer(root, 3, "front", nullptr, map, map.foreground, TILES_FIRSTGID);
   AppendStartObject(root, 4);
   return SaveTiledXml(doc);
}

std::string ConvertTmxToMap(const char *tmxpath, const char *mappath, const TmxLayerNames &names)
{
   MapFile map;
   std::string error = ReadTmxMap(tmxpath, names, map);
   if (error.empty())
      error = WriteFileAtomically(mappath, EncodeMapFile(map));
   return error;
}

// ---------------------------------------------------------------------------
// CheckExportSize
// A map of more cells than the converter reads would be written as a TMX
// that tmx2map refuses; its header alone tells, before its planes are read.
// A header the game refuses is named as the game names it; a file too short
// for a header is left to ReadMapFile.
// ---------------------------------------------------------------------------
static std::string CheckExportSize(const char *mappath)
{
   std::vector<unsigned char> header;
   std::string error;
   int64_t needed = 0;
   if (!ReadDataFile(mappath, header, error, 8) || header.size() < 8)
      return "";
   error = CheckMapHeader(mappath, header.data(), 0, needed);   // its length is the map reader's to check
   int64_t width = ReadInt32LE(&header[0]), height = ReadInt32LE(&header[4]);
   if (!error.empty() || width * height <= TMX_CELL_LIMIT)
      return error;
   return std::string(mappath) + ": map size " + std::to_string(width) + "x" + std::to_string(height) +
          " is too large for Tiled: " + std::to_string(width * height) + " cells, tmx2map takes at most " +
          std::to_string(TMX_CELL_LIMIT);
}

// ---------------------------------------------------------------------------
// ConvertMapToTmx
// The map, and each of its tilesets that is not there yet beside it; the
// picture tileset's picture comes from tilespath, by default the game's tile
// set beside the map file as the game's data directory keeps it. Nothing is
// written for a map tmx2map could not take back; memory that runs out on a
// large map is a fault of that map; the fault is escaped, one printable line.
// ---------------------------------------------------------------------------
static std::string ExportMap(const char *mappath, const char *tmxpath, const std::string &tileset,
                             const std::string &collisionset, const std::string &tilespath)
{
   MapFile map;
   std::string error = CheckExportSize(mappath);
   if (error.empty())
      error = ReadMapFile(mappath, map);
   if (!error.empty())
      return error;
   std::string tiles = tilespath;
   if (tiles.empty())
      tiles = (std::filesystem::u8path(mappath).parent_path() / std::filesystem::u8path(TileSetPath).filename()).u8string();
   error = WriteMissingTilesets(tmxpath, tileset, collisionset, tiles);
   if (!error.empty())
      return error;
   std::string text = EncodeTmxMap(map, tileset, collisionset);
   return WriteFileAtomically(tmxpath, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string ConvertMapToTmx(const char *mappath, const char *tmxpath, const std::string &tileset,
                            const std::string &collisionset, const std::string &tilespath)
{
   try {
      return EscapeText(ExportMap(mappath, tmxpath, tileset, collisionset, tilespath));
   } catch (const std::bad_alloc &) {
      return ListFaults(mappath, {"not enough memory to export the map"});
   } catch (const std::length_error &) {
      return ListFaults(mappath, {"not enough memory to export the map"});
   }
}
