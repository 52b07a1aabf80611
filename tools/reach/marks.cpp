#include "reach/marks.h"

#include <allegro.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

#include "asset/build.h"
#include "asset/files.h"
#include "asset/ground.h"
#include "asset/jsonmap.h"
#include "asset/pcx.h"
#include "asset/png.h"
#include "asset/sheets.h"
#include "asset/tmx.h"
#include "game/screen.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/datafile.h"
#include "runtime/paths.h"

static const char GoalName[] = "goal";         // the name of the object that marks the goal
static const char SectionName[] = "section";   // the class of objects that mark the sections (their name in older maps), and the property that may name one
static const char StartName[] = "start";       // objects that mark where the game starts
static const char NeedsName[] = "needs";       // a section's property naming the move its stretch demands
static const char ExitName[] = "exit";         // a section's property naming the edge it is left by
static const char NoMoveName[] = "none";       // the value of needs that names no move, as leaving it out does
static const char TemplateName[] = "template"; // the attribute or member naming an object's template file

static const char *const ExitNames[] = {"right", "left", "top", "bottom"};   // by ReachExit

using Json = nlohmann::json;

static std::string Extension(const char *path)
{
   std::string ext = std::filesystem::u8path(path).extension().u8string();
   for (char &c : ext)
      c = char(std::tolower((unsigned char)c));
   return ext;
}

static std::string Beside(const char *path, const std::string &name)
{
   return (std::filesystem::u8path(path).parent_path() / std::filesystem::u8path(name)).u8string();
}

// Replaces the game's three layers with those of map.
static void InstallLayers(const MapFile &map)
{
   DestroyLayer(EntityLayer);
   DestroyLayer(SlopeTable);
   DestroyLayer(ForegroundLayer);
   size_t cells = size_t(map.width) * map.height;
   EntityLayer = CreateLayer(map.width, map.height);
   SlopeTable = CreateLayer(map.width, map.height);
   ForegroundLayer = CreateLayer(map.width, map.height);
   std::memcpy(EntityLayer, map.entity.data(), cells);
   std::memcpy(SlopeTable, map.slope.data(), cells);
   std::memcpy(ForegroundLayer, map.foreground.data(), cells);
   mapxsize = map.width;
   mapysize = map.height;
}

// ---------------------------------------------------------------------------
// InstallReachMap
// in:  a Tiled map (.tmx, or JSON as .tmj or .json; layers back, collision
//      and front) or a level map
// out: "" with the game's layers and sizes replaced and the marks of a TMX
//      read (with the warnings of its solid tiles against its collision),
//      or the fault naming the file, escaped as ListFaults escapes it
// ---------------------------------------------------------------------------
std::string InstallReachMap(const char *path, ReachMarks &marks)
{
   marks = ReachMarks();
   std::string ext = Extension(path);
   MapFile map;
   std::string error;
   if (ext == ".tmx" || ext == ".tmj" || ext == ".json") {
      SolidTiles solid;
      error = ReadTmxMap(path, TmxLayerNames(), map, nullptr, &solid);
      if (error.empty())
         error = ReadTiledMarks(path, marks);
      if (error.empty())
         marks.ground = WarnGround(path, map, solid);
   } else if (ext == ".map") {
      error = EscapeText(ReadMapFile(path, map));
   } else {
      return ListFaults(path, {"not a Tiled map (.tmx, .tmj, .json) or a level map (.map)"});
   }
   if (!error.empty())
      return error;
   InstallLayers(map);
   return "";
}

// What a Tiled object states itself rather than leaving to its template.
enum {
   GIVEN_NAME = 1, GIVEN_KIND = 2, GIVEN_WIDTH = 4, GIVEN_HEIGHT = 8, GIVEN_ROTATION = 16,
   GIVEN_SHAPE = 32, GIVEN_SECTION = 64, GIVEN_NEEDS = 128, GIVEN_EXIT = 256
};

// One Tiled object as either syntax writes it.
struct TiledObject {
   std::string id;          // its id, for messages
   std::string templ;       // the template file it is an instance of, as the map names it; "" for none
   unsigned given = 0;      // GIVEN_ bits: what it states itself
   std::string name;        // its name
   std::string kind;        // its class ("type" before Tiled 1.9)
   std::string section;     // its property "section", if any
   std::string needs;       // its property "needs", if given
   std::string exit;        // its property "exit", if given
   bool numbers = true;     // its position and size are numbers
   bool plain = true;       // a plain rectangle: no point, ellipse, polygon, polyline or text
   double x = 0, y = 0, w = 0, h = 0, rotation = 0;   // Tiled pixels and degrees
};

// ---------------------------------------------------------------------------
// ObjectRect
// in:  a Tiled object; the world pixels of one Tiled pixel across and down
// out: "" and its rectangle in world pixels, or the fault: only upright
//      rectangles of a size mark anything
// ---------------------------------------------------------------------------
static std::string ObjectRect(const TiledObject &object, double sx, double sy, ReachRect &rect)
{
   if (!object.numbers)
      return "a position or size that is not a number";
   if (!object.plain)
      return "not a rectangle";
   if (object.rotation != 0)
      return "rotated; only upright rectangles mark the level";
   if (!(object.w > 0) || !(object.h > 0))
      return "a rectangle without width or height";
   double left = std::floor(object.x * sx), top = std::floor(object.y * sy);
   double right = std::ceil((object.x + object.w) * sx), bottom = std::ceil((object.y + object.h) * sy);
   for (double edge : {left, top, right, bottom})
      if (!(std::fabs(edge) < 1e8))
         return "a rectangle far outside the level";
   rect = {int(left), int(top), int(right - left), int(bottom - top)};
   return "";
}

// ---------------------------------------------------------------------------
// SectionLabel
// in:  a Tiled object
// out: whether it marks a section: its class is "section", or, as in maps
//      that named their sections by class, its name is; and then the
//      section's name: the object's name, else its property "section", else
//      its class, else its id; the word "section" itself names nothing.
// ---------------------------------------------------------------------------
static bool SectionLabel(const TiledObject &object, std::string &label)
{
   if (object.kind != SectionName && object.name != SectionName)
      return false;
   std::string name = object.name == SectionName ? "" : object.name;
   std::string kind = object.kind == SectionName ? "" : object.kind;
   label = !name.empty() ? name : !object.section.empty() ? object.section
         : !kind.empty() ? kind : "section " + object.id;
   return true;
}

const char *ReachExitName(ReachExit exit)
{
   return ExitNames[exit];
}

// Every move's name, for a fault that names a value that is none.
static std::string MoveList(void)
{
   std::string names;
   for (int i = 0; i < REACH_MOVES; i++)
      names += std::string(i ? ", " : "") + ReachMoveName(1u << i);
   return names;
}

// ---------------------------------------------------------------------------
// SectionDemands
// in:  a section object
// out: "" and the move its property needs names (none without the property
//      or with the value none, as the level's editor shows the default)
//      and the edge its property exit names (right without it), or the
//      fault naming the value that is neither
// ---------------------------------------------------------------------------
static std::string SectionDemands(const TiledObject &object, ReachMark &mark)
{
   if ((object.given & GIVEN_NEEDS) && object.needs != NoMoveName && !ParseReachMove(object.needs, mark.needs))
      return std::string(NeedsName) + " " + QuoteText(object.needs) + ": not a move (" + MoveList() + ", or " +
             NoMoveName + ")";
   if (!(object.given & GIVEN_EXIT))
      return "";
   for (int edge = REACH_EXIT_RIGHT; edge <= REACH_EXIT_BOTTOM; edge++)
      if (object.exit == ExitNames[edge]) {
         mark.exit = ReachExit(edge);
         return "";
      }
   return std::string(ExitName) + " " + QuoteText(object.exit) + ": not an edge (right, left, top, bottom)";
}

// ---------------------------------------------------------------------------
// MarksFromObjects
// The one object named goal is the goal, unless it is a section of that
// name; each section object is a section, with the move it needs and the
// edge it is left by.
// ---------------------------------------------------------------------------
static std::string MarksFromObjects(const std::vector<TiledObject> &objects, double sx, double sy,
                                    ReachMarks &marks)
{
   for (const TiledObject &object : objects) {
      std::string section;
      bool goal = object.name == GoalName && object.kind != SectionName;
      if (!goal && !SectionLabel(object, section))
         continue;
      std::string label = "object " + ExcerptText(object.id) + " (" + QuoteText(object.name) + ")";
      ReachMark mark;
      std::string fault = ObjectRect(object, sx, sy, mark.rect);
      if (!fault.empty())
         return label + ": " + fault;
      if (goal) {
         if (marks.hasgoal)
            return label + ": a second goal; the map may have one";
         marks.hasgoal = true;
         marks.goal = mark.rect;
         continue;
      }
      fault = SectionDemands(object, mark);
      if (!fault.empty())
         return label + ": " + fault;
      mark.label = section;
      marks.sections.push_back(mark);
   }
   return "";
}

// A number attribute of a TMX object; false when it is there and is not one.
static bool XmlNumber(pugi::xml_node object, const char *name, double &value)
{
   value = 0;
   const char *text = object.attribute(name).as_string(nullptr);
   if (!text)
      return true;
   char *end = nullptr;
   value = std::strtod(text, &end);
   return end != text && *end == 0 && std::isfinite(value);
}

// A property of a TMX object: its value attribute, or the text Tiled writes
// for a string of several lines; false when the object has no such property.
static bool XmlProperty(pugi::xml_node element, const char *name, std::string &value)
{
   pugi::xml_node property = element.child("properties").find_child_by_attribute("property", "name", name);
   if (!property)
      return false;
   pugi::xml_attribute attribute = property.attribute("value");
   value = attribute ? attribute.as_string() : property.text().as_string();
   return true;
}

// One TMX <object> as a TiledObject: what it states itself, the rest left
// to its template.
static TiledObject XmlObject(pugi::xml_node element)
{
   TiledObject object;
   object.id = element.attribute("id").as_string("?");
   object.templ = element.attribute(TemplateName).as_string();
   static const struct {
      const char *name;
      unsigned bit;
   } attributes[] = {{"name", GIVEN_NAME}, {"type", GIVEN_KIND}, {"class", GIVEN_KIND},
                     {"width", GIVEN_WIDTH}, {"height", GIVEN_HEIGHT}, {"rotation", GIVEN_ROTATION}};
   for (const auto &attribute : attributes)
      if (element.attribute(attribute.name))
         object.given |= attribute.bit;
   object.name = element.attribute("name").as_string();
   object.kind = element.attribute("class").as_string(element.attribute("type").as_string());
   if (XmlProperty(element, SectionName, object.section))
      object.given |= GIVEN_SECTION;
   if (XmlProperty(element, NeedsName, object.needs))
      object.given |= GIVEN_NEEDS;
   if (XmlProperty(element, ExitName, object.exit))
      object.given |= GIVEN_EXIT;
   object.numbers = XmlNumber(element, "x", object.x) && XmlNumber(element, "y", object.y) &&
                    XmlNumber(element, "width", object.w) && XmlNumber(element, "height", object.h) &&
                    XmlNumber(element, "rotation", object.rotation);
   object.plain = !element.child("polygon") && !element.child("polyline") && !element.child("point") &&
                  !element.child("ellipse") && !element.child("text");
   if (!object.plain)
      object.given |= GIVEN_SHAPE;
   return object;
}

// ---------------------------------------------------------------------------
// XmlObjects
// Every object of the object layers below the map, those inside <group>s
// too, in the file's order. Like the layer reader's, the walk keeps its own
// stack of the groups it is inside, so no depth of nesting can exhaust the
// program's stack.
// ---------------------------------------------------------------------------
static void XmlObjects(pugi::xml_node map, std::vector<TiledObject> &objects)
{
   std::vector<pugi::xml_node> resume;   // where to go on in each enclosing group
   pugi::xml_node node = map.first_child();
   while (node) {
      if (std::strcmp(node.name(), "objectgroup") == 0) {
         for (pugi::xml_node element : node.children("object"))
            objects.push_back(XmlObject(element));
      } else if (std::strcmp(node.name(), "group") == 0 && node.first_child()) {
         resume.push_back(node.next_sibling());
         node = node.first_child();
         continue;
      }
      node = node.next_sibling();
      while (!node && !resume.empty()) {
         node = resume.back();
         resume.pop_back();
      }
   }
}

static std::string JsonString(const Json &object, const char *key)
{
   auto found = object.find(key);
   return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

static bool JsonNumber(const Json &object, const char *key, double &value)
{
   value = 0;
   auto found = object.find(key);
   if (found == object.end())
      return true;
   if (!found->is_number())
      return false;
   value = found->get<double>();
   return true;
}

// An object's id as a fault names it: a string or a number as it stands,
// anything else (an array, an object, of any depth) by a question mark.
static std::string JsonId(const Json &element)
{
   auto found = element.find("id");
   if (found == element.end() || !found->is_primitive())
      return "?";
   return found->is_string() ? found->get<std::string>() : found->dump();
}

// A flag of a JSON object: set when the member is there and is not false.
static bool JsonFlag(const Json &object, const char *key)
{
   auto found = object.find(key);
   return found != object.end() && *found != Json(false);
}

// A property's value as a fault quotes it: a string as it stands, a number
// or flag as JSON writes it, an array or object (of any depth) as a question
// mark; a property without a value has "".
static std::string JsonValue(const Json &property)
{
   auto found = property.find("value");
   if (found == property.end())
      return "";
   if (found->is_string())
      return found->get<std::string>();
   return found->is_primitive() ? found->dump() : "?";
}

// One object of a JSON object layer as a TiledObject: what it states
// itself, the rest left to its template.
static TiledObject JsonObject(const Json &element)
{
   TiledObject object;
   object.id = JsonId(element);
   object.templ = JsonString(element, TemplateName);
   static const struct {
      const char *key;
      unsigned bit;
   } members[] = {{"name", GIVEN_NAME}, {"type", GIVEN_KIND}, {"class", GIVEN_KIND},
                  {"width", GIVEN_WIDTH}, {"height", GIVEN_HEIGHT}, {"rotation", GIVEN_ROTATION}};
   for (const auto &member : members)
      if (element.contains(member.key))
         object.given |= member.bit;
   object.name = JsonString(element, "name");
   object.kind = JsonString(element, "class");
   if (object.kind.empty())
      object.kind = JsonString(element, "type");
   auto properties = element.find("properties");
   if (properties != element.end() && properties->is_array())
      for (const Json &property : *properties) {
         if (!property.is_object())
            continue;
         std::string name = JsonString(property, "name");
         if (name == SectionName) {
            object.given |= GIVEN_SECTION;
            object.section = JsonString(property, "value");
         }
         if (name == NeedsName) {
            object.given |= GIVEN_NEEDS;
            object.needs = JsonValue(property);
         }
         if (name == ExitName) {
            object.given |= GIVEN_EXIT;
            object.exit = JsonValue(property);
         }
      }
   object.numbers = JsonNumber(element, "x", object.x) && JsonNumber(element, "y", object.y) &&
                    JsonNumber(element, "width", object.w) && JsonNumber(element, "height", object.h) &&
                    JsonNumber(element, "rotation", object.rotation);
   object.plain = !JsonFlag(element, "point") && !JsonFlag(element, "ellipse") && !element.contains("polygon") &&
                  !element.contains("polyline") && !element.contains("text");
   if (!object.plain)
      object.given |= GIVEN_SHAPE;
   return object;
}

// Every object of the object layers in a JSON map's layer list, those
// inside groups too, in the file's order.
static void JsonObjects(const Json &layers, std::vector<TiledObject> &objects)
{
   for (const Json *layer : LayersInGroups(layers)) {
      auto inside = layer->find("objects");
      if (JsonString(*layer, "type") != "objectgroup" || inside == layer->end() || !inside->is_array())
         continue;
      for (const Json &element : *inside)
         if (element.is_object())
            objects.push_back(JsonObject(element));
   }
}

// A template file in Tiled's JSON (.tj, or .json) rather than its XML (.tx).
static bool IsJsonTemplate(const std::string &path)
{
   std::string ext = Extension(path.c_str());
   return ext == ".tj" || ext == ".json";
}

// ---------------------------------------------------------------------------
// ReadTemplate
// in:  a Tiled object template: XML (.tx) or JSON (.tj), as large as a map
//      may be
// out: "" and the one object it holds, or the fault naming the file
// ---------------------------------------------------------------------------
static std::string ReadTemplate(const std::string &path, TiledObject &object)
{
   std::vector<unsigned char> bytes;
   std::string error = ReadSourceFile(path.c_str(), TILED_FILE_LIMIT, "a Tiled file of the largest map the converter takes", bytes);
   if (!error.empty())
      return error;
   std::string text(bytes.begin(), bytes.end());
   if (IsJsonTemplate(path)) {
      Json root = Json::parse(text, nullptr, false);
      if (root.is_discarded() || !root.is_object() || !root.contains("object") || !root["object"].is_object())
         return path + ": not a Tiled template: no \"object\" in it";
      object = JsonObject(root["object"]);
   } else {
      pugi::xml_document doc;
      pugi::xml_node element;
      if (doc.load_buffer(text.data(), text.size()))
         element = doc.child("template").child("object");
      if (!element)
         return path + ": not a Tiled template: no <object> in a <template>";
      object = XmlObject(element);
   }
   return "";
}

// ---------------------------------------------------------------------------
// ApplyTemplate
// An instance of a template states only what it changes (Tiled saves no
// more): its id and place, and any name, type, size, shape or property it
// was given. The rest is the template's, as Tiled shows it.
// ---------------------------------------------------------------------------
static void ApplyTemplate(TiledObject &object, const TiledObject &base)
{
   unsigned missing = base.given & ~object.given;
   if (missing & GIVEN_NAME)
      object.name = base.name;
   if (missing & GIVEN_KIND)
      object.kind = base.kind;
   if (missing & GIVEN_WIDTH)
      object.w = base.w;
   if (missing & GIVEN_HEIGHT)
      object.h = base.h;
   if (missing & GIVEN_ROTATION)
      object.rotation = base.rotation;
   if (missing & GIVEN_SHAPE)
      object.plain = base.plain;
   if (missing & GIVEN_SECTION)
      object.section = base.section;
   if (missing & GIVEN_NEEDS)
      object.needs = base.needs;
   if (missing & GIVEN_EXIT)
      object.exit = base.exit;
   object.numbers = object.numbers && base.numbers;
   object.given |= base.given;
}

// ---------------------------------------------------------------------------
// ApplyTemplates
// in:  the objects of the map at path, as the file states them
// out: "" with each instance of a template completed from it (the path in
//      the map is relative to the map's folder) and each template file read
//      listed once, or the fault naming the object and the file
// ---------------------------------------------------------------------------
static std::string ApplyTemplates(const char *path, std::vector<TiledObject> &objects, std::vector<std::string> &read)
{
   std::map<std::string, TiledObject> templates;   // by the path read
   std::filesystem::path folder = std::filesystem::u8path(path).parent_path();
   for (TiledObject &object : objects) {
      if (object.templ.empty())
         continue;
      if (object.templ.size() > NAMED_PATH_LIMIT)
         return ListFaults(path, {"object " + ExcerptText(object.id) + ": template " + QuoteText(object.templ) +
                                  " is " + std::to_string(object.templ.size()) +
                                  " bytes long, longer than a file's path may be"});
      std::string file = (folder / std::filesystem::u8path(object.templ)).u8string();
      auto found = templates.find(file);
      if (found == templates.end()) {
         TiledObject base;
         std::string error = ReadTemplate(file, base);
         if (!error.empty())
            return ListFaults(path, {"object " + ExcerptText(object.id) + ": template " + error});
         found = templates.emplace(file, base).first;
         read.push_back(file);
      }
      ApplyTemplate(object, found->second);
   }
   return "";
}

// ---------------------------------------------------------------------------
// ReadTiledObjects
// in:  a TMX or JSON map, read as the map reader reads it: a regular file
//      of at most the largest map's size
// out: "" with every object of its object layers, completed from its
//      template, the template files read and the world pixels of one Tiled
//      pixel across and down, or the fault naming the file
// ---------------------------------------------------------------------------
static std::string ReadTiledObjects(const char *path, std::vector<TiledObject> &objects, std::vector<std::string> &templates,
                                    double &sx, double &sy)
{
   std::vector<unsigned char> bytes;
   std::string error = ReadSourceFile(path, TILED_FILE_LIMIT, "a Tiled file of the largest map the converter takes", bytes);
   if (!error.empty())
      return EscapeText(error);
   std::string text(bytes.begin(), bytes.end());
   bytes = std::vector<unsigned char>();
   double tw = 0, th = 0;
   if (IsJsonName(path)) {
      Json map = Json::parse(text, nullptr, false);
      if (map.is_discarded() || !map.is_object())
         return ListFaults(path, {"cannot read it as JSON"});
      JsonNumber(map, "tilewidth", tw);
      JsonNumber(map, "tileheight", th);
      if (map.contains("layers"))
         JsonObjects(map["layers"], objects);
   } else {
      pugi::xml_document doc;
      if (!doc.load_buffer(text.data(), text.size()))
         return ListFaults(path, {"cannot read it as XML"});
      pugi::xml_node map = doc.child("map");
      tw = map.attribute("tilewidth").as_double(0);
      th = map.attribute("tileheight").as_double(0);
      XmlObjects(map, objects);
   }
   if (!(tw > 0) || !(th > 0))
      return ListFaults(path, {"the map's tilewidth and tileheight must be above 0"});
   sx = TILE_SIZE / tw;
   sy = TILE_SIZE / th;
   return ApplyTemplates(path, objects, templates);
}

// Every object named start whose position is a finite number of world
// pixels, at that position (Tiled's x and y: a point's own place, a
// rectangle's top-left corner).
static std::vector<MarkedPoint> StartsFromObjects(const std::vector<TiledObject> &objects, double sx, double sy)
{
   std::vector<MarkedPoint> starts;
   for (const TiledObject &object : objects) {
      double x = object.x * sx, y = object.y * sy;
      if (object.name == StartName && object.numbers && std::isfinite(x) && std::isfinite(y))
         starts.push_back({object.id, x, y});
   }
   return starts;
}

// Lower case, as near-miss words are compared.
static std::string Lowered(const std::string &word)
{
   std::string lower = word;
   for (char &c : lower)
      c = char(std::tolower((unsigned char)c));
   return lower;
}

// ---------------------------------------------------------------------------
// IsNearSection
// "section" in another case, or one edit away from it in any case: a letter
// more (the plural "sections"), a letter less ("secton"), a letter
// replaced, or two neighbours swapped ("sectoin"). "section" itself is not.
// ---------------------------------------------------------------------------
bool IsNearSection(const std::string &word)
{
   if (word == SectionName)
      return false;
   std::string a = Lowered(word), b = SectionName;
   if (a == b)
      return true;
   if (a.size() > b.size())
      std::swap(a, b);
   if (b.size() - a.size() > 1)
      return false;
   size_t i = 0;
   while (i < a.size() && a[i] == b[i])
      i++;
   if (a.size() < b.size())
      return a.compare(i, std::string::npos, b, i + 1, std::string::npos) == 0;
   if (a.compare(i + 1, std::string::npos, b, i + 1, std::string::npos) == 0)
      return true;
   return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
          a.compare(i + 2, std::string::npos, b, i + 2, std::string::npos) == 0;
}

// The objects that are no section but surely were meant as one: by their
// type, or, when they have none, by their name (as older maps named them).
static std::vector<NearSection> NearSectionsOf(const std::vector<TiledObject> &objects)
{
   std::vector<NearSection> near;
   for (const TiledObject &object : objects) {
      if (object.kind == SectionName || object.name == SectionName)
         continue;
      if (IsNearSection(object.kind))
         near.push_back({object.id, object.name, object.kind, true});
      else if (object.kind.empty() && IsNearSection(object.name))
         near.push_back({object.id, object.name, object.name, false});
   }
   return near;
}

static ObjectNotes NotesOf(const std::vector<TiledObject> &objects, double sx, double sy,
                           std::vector<std::string> &templates)
{
   ObjectNotes notes;
   notes.starts = StartsFromObjects(objects, sx, sy);
   notes.nearsections = NearSectionsOf(objects);
   notes.templates = std::move(templates);
   return notes;
}

// ---------------------------------------------------------------------------
// ReadTiledMarks
// in:  a TMX or JSON map that its reader has accepted
// out: "" and the goal, sections, start objects and near sections of its
//      object layers, or the fault naming the file and the object as one
//      printable line
// ---------------------------------------------------------------------------
std::string ReadTiledMarks(const char *path, ReachMarks &marks)
{
   marks = ReachMarks();
   std::vector<TiledObject> objects;
   std::vector<std::string> templates;
   double sx = 0, sy = 0;
   std::string fault = ReadTiledObjects(path, objects, templates, sx, sy);
   if (!fault.empty())
      return fault;
   fault = MarksFromObjects(objects, sx, sy, marks);
   if (!fault.empty())
      return ListFaults(path, {fault});
   marks.notes = NotesOf(objects, sx, sy, templates);
   return "";
}

std::string ReadTiledNotes(const char *path, ObjectNotes &notes)
{
   notes = ObjectNotes();
   std::vector<TiledObject> objects;
   std::vector<std::string> templates;
   double sx = 0, sy = 0;
   std::string fault = ReadTiledObjects(path, objects, templates, sx, sy);
   if (fault.empty())
      notes = NotesOf(objects, sx, sy, templates);
   return fault;
}

// ---------------------------------------------------------------------------
// LoadReachPictures
// in:  the path of the map; the library installed
// out: "" with TileBay and background made as the game makes them (those
//      they held destroyed), or the fault naming the file, escaped, and
//      both as they were. A level map takes the tile set and
//      background of the game's data beside it (level0.tle, level0.pcx); a
//      Tiled map the sources of the content build beside it (tiles.png,
//      background.png), converted as the build converts them.
// ---------------------------------------------------------------------------
std::string LoadReachPictures(const char *mappath)
{
   bool tiled = Extension(mappath) != ".map";
   std::string tiles = Beside(mappath, tiled ? TileSheetSource
                                             : std::filesystem::u8path(TileSetPath).filename().u8string());
   std::string back = Beside(mappath, tiled ? BackgroundSource
                                            : std::filesystem::u8path(BackgroundPath).filename().u8string());
   std::vector<unsigned char> rgb, pcx;
   std::string error;
   if (tiled) {
      RgbaImage sheet, picture;
      error = ReadPngFile(tiles.c_str(), sheet);
      if (error.empty())
         error = SheetToTileSet(tiles.c_str(), sheet, rgb);
      if (error.empty())
         error = ReadPngFile(back.c_str(), picture);
      if (error.empty())
         error = EncodePcx(back.c_str(), picture, pcx);
   } else {
      error = ReadTileSetFile(tiles.c_str(), rgb);
      if (error.empty())
         error = ReadBackgroundFile(back.c_str(), pcx);
   }
   BITMAP *bay[TILE_COUNT] = {};
   if (error.empty())
      error = MakeTileBay(tiles.c_str(), rgb, bay);
   BITMAP *made = nullptr;
   if (error.empty())
      error = MakeBackground(back.c_str(), pcx, made);
   if (!error.empty()) {
      for (BITMAP *tile : bay)
         if (tile)
            destroy_bitmap(tile);
      return EscapeText(error);
   }
   // The pictures of an earlier search in the same program go, and what was
   // made from them with them.
   for (int t = 0; t < TILE_COUNT; t++) {
      if (TileBay[t])
         destroy_bitmap(TileBay[t]);
      TileBay[t] = bay[t];
   }
   if (background)
      destroy_bitmap(background);
   background = made;
   ForgetComposedFrame();
   return "";
}

// A whole decimal number, optionally negative, that fits an int.
static bool ParseWhole(const std::string &text, int &value)
{
   if (text.empty() || text.size() > 10)
      return false;
   size_t start = text[0] == '-' ? 1 : 0;
   if (start == text.size() || text.find_first_not_of("0123456789", start) != std::string::npos)
      return false;
   long long number = std::atoll(text.c_str());
   if (number < -(1LL << 30) || number > (1LL << 30))
      return false;
   value = int(number);
   return true;
}

bool ParseReachRect(const std::string &text, ReachRect &rect)
{
   int values[4];
   size_t from = 0;
   for (int i = 0; i < 4; i++) {
      size_t comma = text.find(',', from);
      if ((comma == std::string::npos) != (i == 3))
         return false;
      std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      if (!ParseWhole(part, values[i]))
         return false;
      from = comma + 1;
   }
   if (values[2] <= 0 || values[3] <= 0)
      return false;
   rect = {values[0], values[1], values[2], values[3]};
   return true;
}
