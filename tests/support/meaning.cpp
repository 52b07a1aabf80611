#include "support/meaning.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "asset/layerdata.h"
#include "asset/png.h"

namespace {

// Elements that Tiled may write in any order among their siblings, and the
// attribute that tells them apart.
struct KeyedElement {
   const char *name;   // the element's tag
   const char *key;    // the attribute that tells one from another
};

const KeyedElement KeyedElements[] = {
   {"property", "name"}, {"object", "id"}, {"tileset", "firstgid"}, {"tile", "id"}, {"wangtile", "tileid"}};

// The root's attributes that say which Tiled wrote the file, not what it holds.
const char *const VersionAttributes[] = {"version", "tiledversion"};

// A property's type in the Tiled project (propertytype="edge"): Tiled drops
// it when it saves a map without the project open, and the value the tools
// read stays as it was.
const char *const ProjectAttributes[] = {"propertytype"};

// A data element's attributes that say how its cells are written down.
const char *const EncodingAttributes[] = {"encoding", "compression"};

std::string Quote(const std::string &text)
{
   return "\"" + text + "\"";
}

bool IsOneOf(const char *name, const char *const *names, size_t count)
{
   for (size_t i = 0; i < count; i++)
      if (std::strcmp(name, names[i]) == 0)
         return true;
   return false;
}

// The attribute that tells element apart from its siblings of the same
// tag, or null when they keep their order.
const char *KeyOf(const pugi::xml_node &element)
{
   for (const KeyedElement &keyed : KeyedElements)
      if (std::strcmp(element.name(), keyed.name) == 0 && element.attribute(keyed.key))
         return keyed.key;
   return nullptr;
}

// An element as a difference names it: its tag and whatever tells it apart.
std::string Label(const pugi::xml_node &element)
{
   std::string label = element.name();
   for (const char *name : {"firstgid", "id", "tileid", "name"}) {
      pugi::xml_attribute attribute = element.attribute(name);
      if (attribute)
         label += std::string(" ") + name + "=" + Quote(attribute.value());
   }
   return label;
}

std::string Trim(const std::string &text)
{
   size_t first = text.find_first_not_of(" \t\r\n");
   if (first == std::string::npos)
      return "";
   return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

// The attributes that carry meaning, by name.
std::map<std::string, std::string> MeaningfulAttributes(const pugi::xml_node &element, bool root)
{
   std::map<std::string, std::string> attributes;
   bool data = std::strcmp(element.name(), "data") == 0;
   for (const pugi::xml_attribute &attribute : element.attributes()) {
      if (root && IsOneOf(attribute.name(), VersionAttributes, std::size(VersionAttributes)))
         continue;
      if (data && IsOneOf(attribute.name(), EncodingAttributes, std::size(EncodingAttributes)))
         continue;
      if (std::strcmp(element.name(), "property") == 0 &&
          IsOneOf(attribute.name(), ProjectAttributes, std::size(ProjectAttributes)))
         continue;
      attributes[attribute.name()] = attribute.value();
   }
   return attributes;
}

std::string CompareAttributes(const pugi::xml_node &want, const pugi::xml_node &got, const std::string &where,
                              bool root)
{
   std::map<std::string, std::string> wanted = MeaningfulAttributes(want, root), held = MeaningfulAttributes(got, root);
   for (const auto &[name, value] : wanted) {
      auto found = held.find(name);
      if (found == held.end())
         return where + ": attribute " + name + " is missing, should be " + Quote(value);
      if (found->second != value)
         return where + ": attribute " + name + " is " + Quote(found->second) + ", should be " + Quote(value);
   }
   for (const auto &[name, value] : held)
      if (!wanted.count(name))
         return where + ": attribute " + name + "=" + Quote(value) + " should not be there";
   return "";
}

// The cells of a layer's data element as GIDs, whichever way they are
// written down; "" or why they cannot be read.
std::string ReadCells(const pugi::xml_node &data, std::vector<uint32_t> &gids)
{
   std::string encoding = data.attribute("encoding").value();
   if (encoding == "csv")
      return ParseCsvCells(data.child_value(), gids);
   if (encoding == "base64") {
      pugi::xml_node layer = data.parent();
      size_t cells = size_t(layer.attribute("width").as_ullong()) * size_t(layer.attribute("height").as_ullong());
      return DecodePackedCells(data.child_value(), data.attribute("compression").value(), cells, gids);
   }
   for (const pugi::xml_node &tile : data.children("tile"))
      gids.push_back(tile.attribute("gid").as_uint());
   return "";
}

// Two layers' cells, value by value; the first cell that differs is named
// by its column and row.
std::string CompareCells(const pugi::xml_node &want, const pugi::xml_node &got, const std::string &where)
{
   std::vector<uint32_t> wanted, held;
   std::string fault = ReadCells(want, wanted);
   if (!fault.empty())
      return where + ": the cells it should hold cannot be read: " + fault;
   fault = ReadCells(got, held);
   if (!fault.empty())
      return where + ": its cells cannot be read: " + fault;
   size_t width = std::max<size_t>(1, want.parent().attribute("width").as_ullong());
   for (size_t i = 0; i < std::min(wanted.size(), held.size()); i++)
      if (wanted[i] != held[i])
         return where + ": cell (" + std::to_string(i % width) + ", " + std::to_string(i / width) + ") is " +
                std::to_string(held[i]) + ", should be " + std::to_string(wanted[i]);
   if (wanted.size() != held.size())
      return where + ": " + std::to_string(held.size()) + " cells, should be " + std::to_string(wanted.size());
   return "";
}

std::string CompareElement(const pugi::xml_node &want, const pugi::xml_node &got, const std::string &where,
                           bool root);

// An element's children split into those that keep their order and those
// that a key tells apart, the latter sorted by tag and key.
void SplitChildren(const pugi::xml_node &element, std::vector<pugi::xml_node> &ordered,
                   std::vector<std::pair<std::string, pugi::xml_node>> &keyed)
{
   for (const pugi::xml_node &child : element.children()) {
      if (child.type() != pugi::node_element)
         continue;
      const char *key = KeyOf(child);
      if (key)
         keyed.push_back({std::string(child.name()) + '\n' + child.attribute(key).value(), child});
      else
         ordered.push_back(child);
   }
   std::stable_sort(keyed.begin(), keyed.end(),
                    [](const auto &a, const auto &b) { return a.first < b.first; });
}

// ---------------------------------------------------------------------------
// CompareChildren
// The children that keep their order (layers, a tileset's image, the terrain
// sets) pair up one by one; those a key tells apart (properties by name,
// objects and tiles by ID, a map's tilesets by first GID) pair up by key, in
// whatever order the files hold them.
// ---------------------------------------------------------------------------
std::string CompareChildren(const pugi::xml_node &want, const pugi::xml_node &got, const std::string &where)
{
   std::vector<pugi::xml_node> wantordered, gotordered;
   std::vector<std::pair<std::string, pugi::xml_node>> wantkeyed, gotkeyed;
   SplitChildren(want, wantordered, wantkeyed);
   SplitChildren(got, gotordered, gotkeyed);
   for (size_t i = 0; i < std::min(wantordered.size(), gotordered.size()); i++) {
      std::string difference = CompareElement(wantordered[i], gotordered[i], where, false);
      if (!difference.empty())
         return difference;
   }
   if (gotordered.size() > wantordered.size())
      return where + ": " + Label(gotordered[wantordered.size()]) + " should not be there";
   if (wantordered.size() > gotordered.size())
      return where + ": " + Label(wantordered[gotordered.size()]) + " is missing";
   size_t w = 0, g = 0;
   while (w < wantkeyed.size() || g < gotkeyed.size()) {
      if (g == gotkeyed.size() || (w < wantkeyed.size() && wantkeyed[w].first < gotkeyed[g].first))
         return where + ": " + Label(wantkeyed[w].second) + " is missing";
      if (w == wantkeyed.size() || gotkeyed[g].first < wantkeyed[w].first)
         return where + ": " + Label(gotkeyed[g].second) + " should not be there";
      std::string difference = CompareElement(wantkeyed[w++].second, gotkeyed[g++].second, where, false);
      if (!difference.empty())
         return difference;
   }
   return "";
}

// One element and everything below it: its tag, its attributes, a layer's
// cells or its own text, its children. A layer's cells are named by the
// layer, the element a level maker knows.
std::string CompareElement(const pugi::xml_node &want, const pugi::xml_node &got, const std::string &where,
                           bool root)
{
   std::string prefix = where.empty() ? "" : where + " > ";
   if (std::strcmp(want.name(), got.name()) != 0)
      return prefix + Label(got) + " stands where " + Label(want) + " should";
   if (std::strcmp(want.name(), "data") == 0) {
      std::string difference = CompareAttributes(want, got, prefix + "data", root);
      return difference.empty() ? CompareCells(want, got, where) : difference;
   }
   std::string here = prefix + Label(want);
   std::string difference = CompareAttributes(want, got, here, root);
   if (!difference.empty())
      return difference;
   std::string wanttext = Trim(want.child_value()), gottext = Trim(got.child_value());
   if (wanttext != gottext)
      return here + ": the text is " + Quote(gottext) + ", should be " + Quote(wanttext);
   return CompareChildren(want, got, here);
}

bool ReadWhole(const std::string &path, std::string &bytes)
{
   std::ifstream file(path, std::ios::binary);
   if (!file)
      return false;
   bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
   return true;
}

}   // namespace

std::string CompareXmlMeaning(const std::string &want, const std::string &got)
{
   pugi::xml_document wantdoc, gotdoc;
   pugi::xml_parse_result wantread = wantdoc.load_buffer(want.data(), want.size());
   if (!wantread)
      return std::string("what it should be is not XML: ") + wantread.description();
   pugi::xml_parse_result gotread = gotdoc.load_buffer(got.data(), got.size());
   if (!gotread)
      return std::string("not XML: ") + gotread.description() + " at byte " + std::to_string(gotread.offset);
   return CompareElement(wantdoc.document_element(), gotdoc.document_element(), "", true);
}

std::string ComparePixels(const std::string &want, const std::string &got)
{
   RgbaImage wanted, held;
   std::string fault = ReadPngFile(want.c_str(), wanted);
   if (!fault.empty())
      return fault;
   fault = ReadPngFile(got.c_str(), held);
   if (!fault.empty())
      return fault;
   if (wanted.width != held.width || wanted.height != held.height)
      return "the picture is " + std::to_string(held.width) + "x" + std::to_string(held.height) + ", should be " +
             std::to_string(wanted.width) + "x" + std::to_string(wanted.height);
   auto colour = [](const unsigned char *p) {
      return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
             std::to_string(p[3]) + ")";
   };
   for (size_t i = 0; i < wanted.rgba.size(); i += 4) {
      const unsigned char *w = &wanted.rgba[i], *g = &held.rgba[i];
      if ((w[3] == 0 && g[3] == 0) || std::equal(w, w + 4, g))
         continue;   // clear pixels are alike whatever colour they would have
      size_t pixel = i / 4;
      return "pixel (" + std::to_string(pixel % wanted.width) + ", " + std::to_string(pixel / wanted.width) +
             ") is " + colour(g) + ", should be " + colour(w);
   }
   return "";
}

// ---------------------------------------------------------------------------
// CompareMeaning
// The files are told apart by the name of want: Tiled's XML files by their
// elements, pictures by their pixels, anything else byte for byte.
// ---------------------------------------------------------------------------
std::string CompareMeaning(const std::string &want, const std::string &got)
{
   std::string wanted, held;
   if (!ReadWhole(want, wanted))
      return want + ": cannot be read";
   if (!ReadWhole(got, held))
      return got + ": cannot be read";
   std::string type = std::filesystem::path(want).extension().string();
   if (type == ".tmx" || type == ".tsx" || type == ".tx" || type == ".xml")
      return CompareXmlMeaning(wanted, held);
   if (type == ".png")
      return ComparePixels(want, got);
   if (wanted == held)
      return "";
   auto differ = std::mismatch(wanted.begin(), wanted.end(), held.begin(), held.end());
   return "the bytes differ from byte " + std::to_string(differ.first - wanted.begin());
}
