// The built-in content in assets/ is what its tools make: ledge-art's
// pictures and tilesets and ledge-levelgen's map, byte for byte, so an edit
// of a tool that is not followed by a fresh run of it shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "support/headless.h"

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
      EXPECT_EQ(ReadBytes(out / file), ReadBytes(SourcePath("assets") / file))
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
   EXPECT_EQ(ReadBytes(tmx), ReadBytes(SourcePath("assets/level1.tmx")))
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
