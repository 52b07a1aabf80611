// The encodings of a layer's cell data, taken on their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "asset/layerdata.h"

// Runs DecodeBase64 and ParseCsvCells over tables of literal texts; both return an empty string on
// success and fill the vector passed in, so the cases check the message, then the values.
TEST(LayerData, Base64PaddingAndWhiteSpace)
{
   // In "/+8A" the digits 63, 62, 60 and 0 join into the bytes FF EF 00.
   struct { const char *text; std::vector<unsigned char> bytes; } cases[] = {
      {"", {}},
      {"QQ==", {0x41}},
      {"QUI=", {0x41, 0x42}},
      {"QUJD", {0x41, 0x42, 0x43}},
      {"\n   QUJD\n   RA==\n  ", {0x41, 0x42, 0x43, 0x44}},
      {"/+8A", {0xFF, 0xEF, 0x00}},
   };
   for (const auto &c : cases) {
      std::vector<unsigned char> bytes;
      EXPECT_EQ(DecodeBase64(c.text, bytes), "") << c.text;
      EXPECT_EQ(bytes, c.bytes) << c.text;
   }
   std::vector<unsigned char> bytes;
   // Too few digits, padding first, a digit after padding, a group after padding, an unfinished
   // group, a character outside the alphabet.
   for (const char *bad : {"Q===", "=QQQ", "QQ=Q", "QQ==QQ==", "QUJ", "QU-D"})
      EXPECT_NE(DecodeBase64(bad, bytes), "") << bad;
}

TEST(LayerData, CsvAsTiledWritesIt)
{
   // A trailing comma adds no cell, and 4294967295 needs all 32 bits unsigned.
   struct { const char *text; std::vector<uint32_t> gids; } cases[] = {
      {"\n1,2,\n3,4\n", {1, 2, 3, 4}},
      {"1, 2 ,\t3,", {1, 2, 3}},
      {"  \n", {}},
      {"4294967295,0", {4294967295u, 0}},
   };
   for (const auto &c : cases) {
      std::vector<uint32_t> gids;
      EXPECT_EQ(ParseCsvCells(c.text, gids), "") << c.text;
      EXPECT_EQ(gids, c.gids) << c.text;
   }
   std::vector<uint32_t> gids;
   EXPECT_EQ(ParseCsvCells("1,2,3,x,,", gids, 2), "");   // one cell past the limit, the rest unread
   EXPECT_EQ(gids, (std::vector<uint32_t>{1, 2, 3}));
}
