// The back buffer starts cleared, whatever its memory held before.
#include <gtest/gtest.h>

#include <allegro.h>

#include "runtime/buffer.h"
#include "support/headless.h"

namespace {

TEST(BackBuffer, CreatedScreenSizedAndCleared)
{
   StartHeadless();
   // Bitmaps of the same size, filled and released, leave their memory dirty
   // for the allocator to hand out again.
   clear_to_color(Buffer, 0xFFFF);
   destroy_bitmap(Buffer);
   for (int i = 0; i < 3; i++) {
      BITMAP *dirty = create_bitmap(640, 480);
      clear_to_color(dirty, 0xF0F0);
      destroy_bitmap(dirty);
   }
   CreateBuffer();
   ASSERT_NE(Buffer, nullptr);
   EXPECT_EQ(Buffer->w, 640);
   EXPECT_EQ(Buffer->h, 480);
   EXPECT_EQ(bitmap_color_depth(Buffer), 16);
   for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++)
         ASSERT_EQ(PixelAt(x, y), 0) << "(" << x << ", " << y << ")";
}

}  // namespace
