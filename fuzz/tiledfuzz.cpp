#include "tiledfuzz.h"

#include <filesystem>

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

void ExpectGoodMap(const MapFile &map)
{
   std::vector<unsigned char> bytes = EncodeMapFile(map);
   MapFile again;
   std::string error = ParseMapFile("converted.map", bytes, again);
   ExpectTrue(error.empty(), "a converted map does not load: " + error);
   for (unsigned char value : map.slope)
      ExpectTrue(value <= 1, "a collision value of " + std::to_string(value) + " converts");
}

void ExpectTmxFault(const std::string &error, const std::string &path)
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
