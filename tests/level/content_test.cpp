// The built-in content in assets/ is what its tools make: ledge-art's
// pictures and tilesets and ledge-levelgen's map, so an edit of a tool that
// is not followed by a fresh run of it shows here. The files are compared by
// what they mean, cells, objects, properties and pixels, so that the level
// opened in any Tiled and saved unchanged still passes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "asset/png.h"
#include "support/headless.h"
#include "support/meaning.h"

namespace {

std::vector<char> ReadBytes(const std::filesystem::path &path)
{
   std::ifstream file(path, std::ios::binary);
   return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Run one of the content tools with its arguments; its exit status.
int RunTool(const std::string &tool, const std::string &arguments)
{
   std::string command = BuildPath("tools/" + tool) + " " + arguments + " 2>&1";
   return std::system(command.c_str());
}

// Every file below dir, as paths relative to it.
std::vector<std::filesystem::path> FilesBelow(const std::string &dir)
{
   std::vector<std::filesystem::path> files;
   for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
      if (entry.is_regular_file())
         files.push_back(std::filesystem::relative(entry.path(), dir));
   return files;
}

// ledge-art writes into a directory that does not exist yet, nested two
// deep, and what it writes is what assets/ holds.
TEST(BuiltInContent, ArtIsWhatLedgeArtDraws)
{
   std::string out = TempPath("art") + "/new/dir";
   ASSERT_EQ(RunTool("art/ledge-art", out), 0);
   std::vector<std::filesystem::path> files = FilesBelow(out);
   EXPECT_GE(files.size(), 13u) << "two sheets, two tilesets, the background, eight strips";
   for (const auto &file : files)
      EXPECT_EQ(CompareMeaning((out / file).string(), SourcePath("assets/" + file.string())), "")
         << "assets/" << file.string() << " is not what ledge-art draws";
}

// A directory that cannot be made is a fault that names it.
TEST(BuiltInContent, ArtRefusesAnOutputBelowAFile)
{
   std::string file = WriteTempFile("plain-file", {'x'});
   ASSERT_NE(RunTool("art/ledge-art", file + "/dir"), 0);
   EXPECT_FALSE(std::filesystem::exists(file + "/dir"));
}

// The map the build converts from assets/level1.tmx, object layer and all,
// is the one ledge-levelgen writes straight from its layers.
TEST(BuiltInContent, LevelIsWhatLedgeLevelgenLaysOut)
{
   std::string tmx = TempPath("level1.tmx"), map = TempPath("level1.map");
   ASSERT_EQ(RunTool("level/ledge-levelgen", tmx + " " + map), 0);
   EXPECT_EQ(CompareMeaning(tmx, SourcePath("assets/level1.tmx")), "")
      << "assets/level1.tmx is not what ledge-levelgen lays out";
   EXPECT_EQ(ReadBytes(map), ReadBytes(BuildPath("data/levels/level1.map")))
      << "the converted level differs from the generator's own map";
}

// Run a content tool as RunTool does, its standard output and error kept;
// its exit status.
int RunToolOutput(const std::string &tool, const std::string &arguments, std::string &out, std::string &err)
{
   std::string outfile = TempPath("tool.out"), errfile = TempPath("tool.err");
   std::string command = BuildPath("tools/" + tool) + " " + arguments + " >" + outfile + " 2>" + errfile;
   int status = std::system(command.c_str());
   std::vector<char> o = ReadBytes(outfile), e = ReadBytes(errfile);
   out.assign(o.begin(), o.end());
   err.assign(e.begin(), e.end());
   return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The value of attribute name in the first element of text that has one.
std::string FirstAttribute(const std::string &text, const std::string &name)
{
   size_t at = text.find(" " + name + "=\"");
   if (at == std::string::npos)
      return "";
   at += name.size() + 3;
   return text.substr(at, text.find('"', at) - at);
}

// A new level written beside a copy of the art converts without a fault or
// a warning into a map of at least a screen, the clear check finishes it and
// its one section holds; a second --new keeps the file unless --force says
// to replace it.
TEST(NewLevel, BesideTheArtItCanBeFinished)
{
   namespace fs = std::filesystem;
   std::string art = TempPath("new-level-art");
   fs::copy(SourcePath("assets"), art, fs::copy_options::recursive);
   fs::remove(art + "/level1.tmx");
   std::string level = art + "/first.tmx", out, err;
   ASSERT_EQ(RunToolOutput("level/ledge-levelgen", "--new " + level, out, err), 0) << err;
   std::vector<char> bytes = ReadBytes(level);
   std::string text(bytes.begin(), bytes.end());
   EXPECT_EQ(FirstAttribute(text, "source"), "tiles.tsx");
   EXPECT_NE(text.find("source=\"collision.tsx\""), std::string::npos);

   std::string data = TempPath("new-level-data");
   EXPECT_EQ(RunToolOutput("asset/ledge-asset", "build " + art + " " + data + " --map " + level, out, err), 0);
   EXPECT_EQ(err, "") << "no fault and no warning";
   std::vector<char> map = ReadBytes(data + "/levels/level1.map");
   ASSERT_GE(map.size(), 8u);
   int32_t size[2];
   std::memcpy(size, map.data(), sizeof size);
   EXPECT_GE(size[0], 20) << "a screen across";
   EXPECT_GE(size[1], 15) << "a screen down";

   EXPECT_EQ(RunToolOutput("asset/ledge-asset", "reach " + level + " --jobs 2", out, err), 0) << err;
   EXPECT_NE(out.find("reached in"), std::string::npos) << out;
   EXPECT_EQ(err, "");
   EXPECT_EQ(RunToolOutput("asset/ledge-asset", "reach " + level + " --sections --jobs 2", out, err), 0) << out << err;
   EXPECT_NE(out.find("needs walljump: holds"), std::string::npos) << out;
   EXPECT_EQ(err, "");

   std::ofstream(level, std::ios::binary) << "mine";
   EXPECT_EQ(RunToolOutput("level/ledge-levelgen", "--new " + level, out, err), 1);
   EXPECT_NE(err.find("already there; give --force"), std::string::npos) << err;
   EXPECT_EQ(ReadBytes(level), std::vector<char>({'m', 'i', 'n', 'e'}));
   EXPECT_EQ(RunToolOutput("level/ledge-levelgen", "--new " + level + " --force", out, err), 0) << err;
   EXPECT_EQ(ReadBytes(level).size(), text.size());
}

// A new level away from the art, in a folder that is not there yet, names
// the tilesets of the tree's assets/ by a way from its own folder.
TEST(NewLevel, ElsewhereItNamesTheAssetsTilesets)
{
   namespace fs = std::filesystem;
   std::string level = TempPath("new-level-away") + "/two/deep.tmx", out, err;
   ASSERT_EQ(RunToolOutput("level/ledge-levelgen", "--new " + level, out, err), 0) << err;
   EXPECT_NE(out.find("keep the map in assets/"), std::string::npos) << out;
   std::vector<char> bytes = ReadBytes(level);
   std::string tiles = FirstAttribute(std::string(bytes.begin(), bytes.end()), "source");
   EXPECT_FALSE(fs::path(tiles).is_absolute()) << tiles;
   EXPECT_TRUE(fs::equivalent(fs::path(level).parent_path() / tiles, SourcePath("assets/tiles.tsx"))) << tiles;
   EXPECT_EQ(RunToolOutput("asset/ledge-asset", "tmx2map " + level + " " + TempPath("away.map"), out, err), 0) << err;
}

}   // namespace

namespace {

// A small map as ledge-levelgen writes one: two tilesets, two tile layers
// of 3x2 cells, an object with two properties and a point.
const char LevelText[] =
   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
   "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" width=\"3\" height=\"2\" "
   "tilewidth=\"16\" tileheight=\"16\">\n"
   " <tileset firstgid=\"1\" source=\"tiles.tsx\"/>\n"
   " <tileset firstgid=\"257\" source=\"collision.tsx\"/>\n"
   " <layer id=\"1\" name=\"back\" width=\"3\" height=\"2\">\n"
   "  <data encoding=\"csv\">\n1,2,3,\n4,5,6\n</data>\n"
   " </layer>\n"
   " <layer id=\"2\" name=\"collision\" width=\"3\" height=\"2\" opacity=\"0.5\">\n"
   "  <data encoding=\"csv\">\n0,0,0,\n258,258,258\n</data>\n"
   " </layer>\n"
   " <objectgroup id=\"3\" name=\"objects\">\n"
   "  <object id=\"1\" name=\"shaft\" type=\"section\" x=\"0\" y=\"0\" width=\"48\" height=\"32\">\n"
   "   <properties>\n"
   "    <property name=\"needs\" value=\"walljump\"/>\n"
   "    <property name=\"exit\" value=\"top\"/>\n"
   "   </properties>\n"
   "  </object>\n"
   "  <object id=\"2\" name=\"start\" x=\"16\" y=\"8\">\n   <point/>\n  </object>\n"
   " </objectgroup>\n"
   "</map>\n";

// LevelText with each of edits made in turn: {what is there, what takes its place}.
std::string Edited(const std::vector<std::pair<std::string, std::string>> &edits)
{
   std::string text = LevelText;
   for (const auto &[from, to] : edits) {
      size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos)
         text.replace(at, from.size(), to);
   }
   return text;
}

// What Tiled 1.8 does to the map when it saves it unchanged (its own version
// header, the properties in the order of their names), and what else leaves
// its meaning alone, compare equal; every real change is named, with where it
// lies, as the first difference.
TEST(ContentMeaning, ASaveInAnyTiledIsTheSameAndARealChangeIsNamed)
{
   const std::string needs = "    <property name=\"needs\" value=\"walljump\"/>\n";
   const std::string exit = "    <property name=\"exit\" value=\"top\"/>\n";
   const std::string start = "  <object id=\"2\" name=\"start\" x=\"16\" y=\"8\">\n   <point/>\n  </object>\n";
   struct Case {
      const char *name;
      std::string text;
      std::string difference;   // "" for the same meaning
   };
   const Case cases[] = {
      {"Tiled 1.8's save", Edited({{"version=\"1.10\" tiledversion=\"1.10.2\"", "version=\"1.8\" tiledversion=\"1.8.2\""},
                                   {needs + exit, exit + needs}}), ""},
      {"a save without the project's types", Edited({{"name=\"exit\" value", "name=\"exit\" propertytype=\"edge\" value"}}), ""},
      {"no version header", Edited({{"version=\"1.10\" tiledversion=\"1.10.2\" ", ""}}), ""},
      {"attributes in another order", Edited({{"orientation=\"orthogonal\" width=\"3\"", "width=\"3\" orientation=\"orthogonal\""}}), ""},
      {"objects in another order", Edited({{start, ""}, {"  <object id=\"1\"", start + "  <object id=\"1\""}}), ""},
      {"cells on other lines, indented otherwise", Edited({{"\n1,2,3,\n4,5,6\n", "1,2,\n  3,4,5,6"}, {"   <properties>", "<properties>"}}), ""},
      {"cells as base64", Edited({{"<data encoding=\"csv\">\n1,2,3,\n4,5,6\n", "<data encoding=\"base64\">AQAAAAIAAAADAAAABAAAAAUAAAAGAAAA"}}), ""},
      {"one cell", Edited({{"4,5,6", "4,9,6"}}), "^map > layer id=\"1\" name=\"back\": cell \\(1, 1\\) is 9, should be 5$"},
      {"a cell less", Edited({{"4,5,6", "4,5"}}), "layer id=\"1\" name=\"back\": 5 cells, should be 6$"},
      {"a property's value", Edited({{"value=\"top\"", "value=\"left\""}}),
       "^map > objectgroup id=\"3\" name=\"objects\" > object id=\"1\" name=\"shaft\" > properties > property "
       "name=\"exit\": attribute value is \"left\", should be \"top\"$"},
      {"a property gone", Edited({{needs, ""}}), "object id=\"1\" name=\"shaft\" > properties: property name=\"needs\" is missing$"},
      {"an object more", Edited({{start, start + "  <object id=\"3\" name=\"goal\" x=\"0\" y=\"0\"/>\n"}}),
       "objectgroup id=\"3\" name=\"objects\": object id=\"3\" name=\"goal\" should not be there$"},
      {"an object moved", Edited({{"x=\"16\" y=\"8\"", "x=\"16\" y=\"9\""}}), "object id=\"2\" name=\"start\": attribute y is \"9\", should be \"8\"$"},
      {"an attribute gone", Edited({{" opacity=\"0.5\"", ""}}), "layer id=\"2\" name=\"collision\": attribute opacity is missing"},
      {"an attribute more", Edited({{"name=\"back\"", "name=\"back\" visible=\"0\""}}), "name=\"back\": attribute visible=\"0\" should not be there$"},
      {"layers swapped", Edited({{"id=\"1\" name=\"back\"", "id=\"2\" name=\"collision\""}, {"opacity=\"0.5\"", ""}}),
       "^map > layer id=\"1\" name=\"back\": attribute id is \"2\", should be \"1\"$"},
      {"another tileset", Edited({{"source=\"collision.tsx\"", "source=\"solid.tsx\""}}),
       "tileset firstgid=\"257\": attribute source is \"solid.tsx\", should be \"collision.tsx\"$"},
      {"the point gone", Edited({{"   <point/>\n", ""}}), "object id=\"2\" name=\"start\": point is missing$"},
      {"not XML", "<map", "^not XML"},
   };
   for (const Case &c : cases) {
      std::string difference = CompareXmlMeaning(LevelText, c.text);
      if (c.difference.empty())
         EXPECT_EQ(difference, "") << c.name;
      else
         EXPECT_TRUE(std::regex_search(difference, std::regex(c.difference))) << c.name << ": " << difference;
   }
}

// A picture is its pixels: written again with other colours under clear
// pixels it is the same; one pixel of another colour, or another size, is
// named.
TEST(ContentMeaning, PicturesAreTheirPixels)
{
   RgbaImage image = {4, 3, std::vector<unsigned char>(4 * 3 * 4, 200)};
   image.rgba[3] = 0;   // pixel (0, 0) clear
   std::string want = TempPath("want.png");
   ASSERT_EQ(WritePngFile(want.c_str(), image), "");
   RgbaImage clear = image, pixel = image, wide = {5, 3, std::vector<unsigned char>(5 * 3 * 4, 200)};
   clear.rgba[0] = 7;
   pixel.rgba[(1 * 4 + 2) * 4 + 1] = 9;
   struct Case {
      const char *name;
      const RgbaImage &image;
      const char *difference;
   } cases[] = {
      {"another colour under a clear pixel", clear, ""},
      {"one pixel", pixel, "pixel (2, 1) is (200, 9, 200, 200), should be (200, 200, 200, 200)"},
      {"another size", wide, "the picture is 5x3, should be 4x3"},
   };
   for (const Case &c : cases) {
      std::string got = TempPath("got.png");
      ASSERT_EQ(WritePngFile(got.c_str(), c.image), "");
      EXPECT_EQ(CompareMeaning(want, got), c.difference) << c.name;
   }
}

}   // namespace
