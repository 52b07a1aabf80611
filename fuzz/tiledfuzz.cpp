#include "tiledfuzz.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "asset/tiled.h"
#include "asset/tmx.h"
#include "support.h"

enum { MOST_FAULT_LINES = 21 };   // twenty faults, then "and N more faults"

// The tilesets and their pictures from one directory, when it exists.
static void CopyFrom(const std::filesystem::path &dir)
{
   std::error_code ignored;
   for (const auto &entry : std::filesystem::directory_iterator(dir, ignored)) {
      std::string extension = entry.path().extension().string();
      if (extension == ".tsx" || extension == ".png")
         std::filesystem::copy_file(entry.path(), FuzzPath(entry.path().filename().string()),
                                    std::filesystem::copy_options::overwrite_existing, ignored);
   }
}

void CopyTilesets(void)
{
   CopyFrom(std::filesystem::path(LEDGE_SOURCE_DIR) / "assets");
   CopyFrom(std::filesystem::path(LEDGE_SOURCE_DIR) / ".." / "shared" / "peers" / "tiled");
}

// A map the game loads: planes of its cells.
static void ExpectGoodMap(const MapFile &map)
{
   std::vector<unsigned char> bytes = EncodeMapFile(map);
   MapFile again;
   std::string error = ParseMapFile("converted.map", bytes, again);
   ExpectTrue(error.empty(), "a converted map does not load: " + error);
}

// Printable lines, at most MOST_FAULT_LINES, each starting "path: ".
static void ExpectTmxFault(const std::string &error, const std::string &path)
{
   ExpectMessage(error, MOST_FAULT_LINES);
   std::string prefix = path + ": ";
   for (size_t start = 0; start < error.size(); start = error.find('\n', start) + 1) {
      ExpectTrue(error.compare(start, prefix.size(), prefix) == 0,
                 "a line of the fault does not start with \"" + prefix + "\": " + error);
      if (error.find('\n', start) == std::string::npos)
         break;
   }
}

// The tileset a GID falls in: the one with the greatest first GID at or
// below it; null for none.
static const TiledTileset *GidOwner(const TiledMap &tiled, uint32_t gid)
{
   const TiledTileset *owner = nullptr;
   uint32_t best = 0;
   for (const TiledTileset &set : tiled.tilesets) {
      uint32_t first = uint32_t(std::strtoul(set.firstgid.text.c_str(), nullptr, 10));
      if (first <= gid && first >= best) {
         owner = &set;
         best = first;
      }
   }
   return owner;
}

// ---------------------------------------------------------------------------
// ExpectLevelRules
// in:  a Tiled map that converted, and what it converted into
// The map as its reader models it, checked against the level's rules apart
// from the converter's own checks: 16 x 16 tiles, at most one picture and
// one collision tileset, the collision layer's cells from the collision
// tileset, the picture layers' from the other, and each cell of a plane
// its GID less the first GID of its tileset (0 for the empty GID).
// ---------------------------------------------------------------------------
static void ExpectLevelRules(const char *path, const MapFile &map)
{
   TiledMap tiled;
   std::string error = ReadTiledMap(path, tiled);
   ExpectTrue(error.empty(), "a map that converted cannot be read again: " + error);
   ExpectTrue(tiled.tilewidth.text == "16" && tiled.tileheight.text == "16",
              "a map of " + tiled.tilewidth.text + "x" + tiled.tileheight.text + " tiles converts");
   long collisionsets = std::count_if(tiled.tilesets.begin(), tiled.tilesets.end(),
                                      [](const TiledTileset &set) { return set.name == CollisionTilesetName; });
   ExpectTrue(collisionsets <= 1 && tiled.tilesets.size() - collisionsets <= 1,
              "a map of more than one picture or collision tileset converts");
   TmxLayerNames names;
   for (const TiledLayer &layer : tiled.layers) {
      bool collision = layer.name == names.collision;
      if (!collision && layer.name != names.back && layer.name != names.front)
         continue;
      const std::vector<unsigned char> &plane = collision ? map.slope
                                              : layer.name == names.back ? map.entity : map.foreground;
      ExpectTrue(layer.gids.size() == plane.size(), "layer \"" + layer.name + "\" converts to a plane of " +
                                                        std::to_string(plane.size()) + " cells");
      for (size_t i = 0; i < layer.gids.size(); i++) {
         uint32_t gid = layer.gids[i];
         const TiledTileset *owner = gid ? GidOwner(tiled, gid) : nullptr;
         ExpectTrue(!gid || (owner && (owner->name == CollisionTilesetName) == collision),
                    "layer \"" + layer.name + "\" converts with GID " + std::to_string(gid) +
                       " of the wrong tileset");
         uint32_t value = gid ? gid - uint32_t(std::strtoul(owner->firstgid.text.c_str(), nullptr, 10)) : 0;
         ExpectTrue(plane[i] == value, "layer \"" + layer.name + "\" GID " + std::to_string(gid) +
                                           " converts to " + std::to_string(plane[i]));
      }
   }
}

bool ExpectConversion(const std::string &path, MapFile &map)
{
   std::string error = ReadTmxMap(path.c_str(), TmxLayerNames(), map);
   if (!error.empty()) {
      ExpectTmxFault(error, path);
      return false;
   }
   ExpectGoodMap(map);
   ExpectLevelRules(path.c_str(), map);
   return true;
}

// ---------------------------------------------------------------------------
// ExpectWholeDocument
// A file that converted is one document and nothing more: the JSON
// library's strict parse takes all of it, the XML parser finds one root
// element and no text beside it; neither holds a NUL, at which both
// libraries stop reading without a word. Files in UTF-16 or UTF-32 (which
// hold NUL bytes in their characters) are left to the XML reader's own
// checks.
// ---------------------------------------------------------------------------
void ExpectWholeDocument(const uint8_t *data, size_t size, bool json, const std::string &what)
{
   if (json) {
      ExpectTrue(std::memchr(data, 0, size) == nullptr, what + ": a JSON file holding a NUL byte converts");
      ExpectTrue(!nlohmann::json::parse(data, data + size, nullptr, false).is_discarded(),
                 what + ": a file that is not one JSON value converts");
      return;
   }
   pugi::xml_document doc;
   pugi::xml_parse_result result = doc.load_buffer(data, size, pugi::parse_default | pugi::parse_fragment);
   ExpectTrue(bool(result), what + ": a file that is not XML converts");
   if (result.encoding == pugi::encoding_utf8 || result.encoding == pugi::encoding_latin1)
      ExpectTrue(std::memchr(data, 0, size) == nullptr, what + ": an XML file holding a NUL byte converts");
   size_t elements = 0;
   for (pugi::xml_node node : doc.children()) {
      elements += node.type() == pugi::node_element;
      ExpectTrue(node.type() != pugi::node_pcdata && node.type() != pugi::node_cdata,
                 what + ": an XML file with text beside its root element converts");
   }
   ExpectTrue(elements == 1, what + ": an XML file of " + std::to_string(elements) + " root elements converts");
}
