#include "sprites/frameruns.h"

#include <allegro.h>

#include <unordered_map>

#include "runtime/buffer.h"

// A frame's two run-length forms; the mirrored one copies from a mirrored
// bitmap of its own.
struct FrameForms {
   PixelRuns stored;     // the frame as stored, facing right
   BITMAP *mirror;       // the frame reversed left to right; null if it could not be made
   PixelRuns mirrored;   // runs of mirror
};

static std::unordered_map<BITMAP *, FrameForms> Forms;   // by frame bitmap; MakeFrameRuns, ForgetFrameRuns and RemakeFrameRuns write it

// A frame's runs and its mirrored copy's, from its pixels as they stand.
static FrameForms MakeFrameForms(BITMAP *frame)
{
   FrameForms forms = {};
   forms.stored = MakePixelRuns(frame);
   forms.mirror = CreateMirroredBitmap(frame);
   forms.mirrored = MakePixelRuns(forms.mirror);
   return forms;
}

void MakeFrameRuns(BITMAP *frame)
{
   if (!frame)
      return;
   ForgetFrameRuns(frame);
   Forms[frame] = MakeFrameForms(frame);
   ForgetBufferFrame();
}

const PixelRuns *FindFrameRuns(BITMAP *frame, int flip)
{
   auto found = Forms.find(frame);
   if (found == Forms.end())
      return nullptr;
   return flip == -1 ? &found->second.mirrored : &found->second.stored;
}

void ForgetFrameRuns(BITMAP *frame)
{
   auto found = Forms.find(frame);
   if (found == Forms.end())
      return;
   if (found->second.mirror)
      destroy_bitmap(found->second.mirror);
   Forms.erase(found);
   ForgetBufferFrame();
}

// The frames keep their places in the table; only what was made from their
// pixels is made again.
void RemakeFrameRuns(void)
{
   for (auto &entry : Forms) {
      if (entry.second.mirror)
         destroy_bitmap(entry.second.mirror);
      entry.second = MakeFrameForms(entry.first);
   }
   ForgetBufferFrame();
}
