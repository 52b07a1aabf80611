// ledge-minimal: the smallest Allegro 4 program with the game's pace, the
// yardstick of the game's processor time: a 60 Hz timer, and each frame a
// retrace wait and one full-screen blit. Esc ends it.
#include <allegro.h>

#include <atomic>

static std::atomic<unsigned> Ticks{0};   // timer ticks; counted by Tick on the timer thread

static void Tick(void)
{
   Ticks.fetch_add(1, std::memory_order_relaxed);
}

int main(void)
{
   if (allegro_init() != 0 || install_timer() != 0 || install_keyboard() != 0)
      return 1;
   set_color_depth(16);
   if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, 640, 480, 0, 0) < 0) {
      set_color_depth(15);
      if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, 640, 480, 0, 0) < 0)
         return 1;
   }
   BITMAP *frame = create_bitmap(640, 480);
   clear_to_color(frame, makecol(40, 80, 160));
   install_int_ex(Tick, BPS_TO_TIMER(60));
   while (!key[KEY_ESC]) {
      vsync();
      blit(frame, screen, 0, 0, 0, 0, 640, 480);
   }
   return 0;
}
END_OF_MAIN()
