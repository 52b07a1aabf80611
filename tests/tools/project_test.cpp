// The Tiled project of assets/: its custom types offer as dropdowns exactly
// the moves and edges that the tools read from a section, with defaults
// that mean what the tools take when a map leaves the property out (Tiled
// saves no default), and its object templates place a start, a goal and a
// section that the tools read as such.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "reach/reach.h"
#include "reach/marks.h"
#include "asset/tmx.h"
#include "asset_fixtures.h"
#include "players/player.h"
#include "support/headless.h"

namespace {

using Json = nlohmann::json;

Json ReadProject(void)
{
   std::vector<unsigned char> text = ReadBytes(SourcePath("assets/ledge.tiled-project"));
   Json project = Json::parse(text.begin(), text.end(), nullptr, false);
   EXPECT_TRUE(project.is_object()) << "assets/ledge.tiled-project is not a JSON object";
   return project;
}

// The custom type of that name; null when there is none.
Json PropertyType(const Json &project, const std::string &name)
{
   for (const Json &type : project.value("propertyTypes", Json::array()))
      if (type.value("name", "") == name)
         return type;
   return Json();
}

// Every value the tools take for a section's needs, in the dropdown's
// order: none first, the default, then the moves as reach names them.
std::vector<std::string> NeedsValues(void)
{
   std::vector<std::string> values = {"none"};
   for (int i = 0; i < REACH_MOVES; i++)
      values.push_back(ReachMoveName(1u << i));
   return values;
}

std::vector<std::string> ExitValues(void)
{
   std::vector<std::string> values;
   for (int edge = REACH_EXIT_RIGHT; edge <= REACH_EXIT_BOTTOM; edge++)
      values.push_back(ReachExitName(ReachExit(edge)));
   return values;
}

// The project's enums move and edge, its class section, and the object
// type section of its object types file (how Tiled 1.8 gives an object's
// type its properties) agree with each other and with the tools: needs
// defaults to none and exit to right, as a map without them reads.
TEST(TiledProject, TypesOfferTheMovesAndEdgesTheToolsRead)
{
   Json project = ReadProject();
   const struct {
      const char *type, *property;
      std::vector<std::string> values;
      const char *fallback;   // the default
   } enums[] = {{"move", "needs", NeedsValues(), "none"}, {"edge", "exit", ExitValues(), "right"}};
   std::vector<int> ids;
   for (const Json &type : project["propertyTypes"])
      ids.push_back(type.value("id", 0));
   EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "each custom type has an id of its own";

   Json section = PropertyType(project, "section");
   EXPECT_EQ(section.value("type", ""), "class");
   std::string typesfile = project.value("objectTypesFile", "");
   ASSERT_FALSE(typesfile.empty());
   std::vector<unsigned char> text = ReadBytes(SourcePath("assets/" + typesfile));
   pugi::xml_document types;
   ASSERT_TRUE(types.load_buffer(text.data(), text.size())) << typesfile;
   pugi::xml_node objecttype = types.child("objecttypes").find_child_by_attribute("objecttype", "name", "section");
   ASSERT_TRUE(objecttype) << typesfile << " has no object type section";

   for (const auto &e : enums) {
      Json type = PropertyType(project, e.type);
      EXPECT_EQ(type.value("type", ""), "enum") << e.type;
      EXPECT_EQ(type.value("storageType", ""), "string") << e.type << ": saved as the words the tools read";
      EXPECT_EQ(type.value("valuesAsFlags", true), false) << e.type;
      EXPECT_EQ(type.value("values", std::vector<std::string>()), e.values) << e.type;

      Json member;
      for (const Json &each : section.value("members", Json::array()))
         if (each.value("name", "") == e.property)
            member = each;
      EXPECT_EQ(member.value("propertyType", ""), e.type) << e.property;
      EXPECT_EQ(member.value("value", ""), e.fallback) << e.property;

      pugi::xml_node property = objecttype.find_child_by_attribute("property", "name", e.property);
      EXPECT_STREQ(property.attribute("propertytype").value(), e.type) << e.property;
      EXPECT_STREQ(property.attribute("default").value(), e.fallback) << e.property;
   }
   unsigned move = 0;
   EXPECT_FALSE(ParseReachMove("none", move)) << "none is a value of needs, not a move to deny";
}

// Instances of the shipped templates, as Tiled 1.8 saves them in a map
// beside assets/ (each holding only what it changes), read as a start
// where the game starts, a goal, and sections whose needs is none unless
// it was chosen.
TEST(TiledProject, TemplatesPlaceWhatTheToolsRead)
{
   namespace fs = std::filesystem;
   std::string dir = MakeDir("project-templates");
   fs::create_directories(dir + "/levels");
   fs::copy(SourcePath("assets/templates"), dir + "/templates");
   WriteGameTilesets(dir + "/levels");
   std::string tmx = EncodeTmxMap(MakeLevel(20, 15), "tiles.tsx", "collision.tsx");
   tmx = tmx.substr(0, tmx.find(" <objectgroup")) +
         " <objectgroup id=\"4\" name=\"objects\">\n"
         "  <object id=\"1\" template=\"../templates/start.tx\" x=\"160\" y=\"120\"/>\n"
         "  <object id=\"2\" template=\"../templates/goal.tx\" x=\"288\" y=\"144\"/>\n"
         "  <object id=\"3\" template=\"../templates/section.tx\" name=\"climb\" x=\"160\" y=\"0\">\n"
         "   <properties>\n    <property name=\"needs\" propertytype=\"move\" value=\"walljump\"/>\n"
         "   </properties>\n  </object>\n"
         "  <object id=\"4\" template=\"../templates/section.tx\" x=\"0\" y=\"0\"/>\n"
         " </objectgroup>\n</map>\n";
   WriteText(dir + "/levels/level.tmx", tmx);
   ReachMarks marks;
   ASSERT_EQ(ReadTiledMarks((dir + "/levels/level.tmx").c_str(), marks), "");
   ASSERT_EQ(marks.notes.starts.size(), 1u);
   EXPECT_EQ(marks.notes.starts[0].x, TOVARICK_START_X);
   EXPECT_EQ(marks.notes.starts[0].y, TOVARICK_START_Y);
   ASSERT_TRUE(marks.hasgoal);
   EXPECT_EQ(marks.goal.x, 576);
   EXPECT_EQ(marks.goal.w, 32) << "a cell wide";
   EXPECT_EQ(marks.goal.h, 96) << "as high as the player and a cell more";
   ASSERT_EQ(marks.sections.size(), 2u);
   EXPECT_EQ(marks.sections[0].label, "climb");
   EXPECT_EQ(marks.sections[0].needs, unsigned(REACH_WALLJUMP));
   EXPECT_EQ(marks.sections[0].exit, REACH_EXIT_RIGHT);
   EXPECT_EQ(marks.sections[0].rect.h, 480) << "a screen high";
   EXPECT_EQ(marks.sections[1].label, "section 4") << "named by its id until it is given a name";
   EXPECT_EQ(marks.sections[1].needs, 0u);
   EXPECT_TRUE(marks.notes.nearsections.empty());
}

}   // namespace
