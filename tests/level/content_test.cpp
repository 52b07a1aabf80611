// The built-in content in assets/ is what its tools make: ledge-art's
// pictures and tilesets and ledge-levelgen's map, byte for byte, so an edit
// of a tool that is not followed by a fresh run of it shows here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

}   // namespace
