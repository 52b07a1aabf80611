// Sprite-set files: the frame bitmaps of one animation.
#pragma once

#include <string>
#include <vector>

struct BITMAP;

enum { SPRITE_SLOTS = 20 };   // frame slots of a set; lastframe is at most 19

// The frames of one animation, all width x height at the screen's depth.
// Copies share the bitmaps.
struct SpriteSet {
   int width;                        // pixels
   int height;                       // pixels
   int lastframe;                    // index of the last frame; -1 for none
   BITMAP *frames[SPRITE_SLOTS];     // slots 0 ... lastframe filled, the rest null
};

// A .set file as it stands on disk.
struct SpriteSetFile {
   int lastframe;                    // header field 1
   int width;                        // header field 2
   int height;                       // header field 3
   std::vector<unsigned char> rgb;   // lastframe + 1 frames, each column by column, red-green-blue
};

std::string ParseSpriteSetFile(const char *path, const std::vector<unsigned char> &bytes, SpriteSetFile &set);  // Check and split a .set file's bytes; "" or the fault, naming path
std::string ReadSpriteSetFile(const char *path, SpriteSetFile &set);  // Read and check a .set file; "" or the fault
std::vector<unsigned char> EncodeSpriteSetFile(const SpriteSetFile &set);  // The bytes of a .set file for set
SpriteSet CreateSpriteSet(int width, int height, int lastframe);   // Create lastframe + 1 uncleared frames; null slots if one cannot be made
std::string MakeSpriteSet(const char *path, const SpriteSetFile &file, SpriteSet &set);  // New frame bitmaps from a checked .set file into set; "" or the fault
SpriteSet LoadSpriteSet(const char *path);        // Read a .set file into a new set; exits on bad data
void DestroySpriteSet(SpriteSet set);             // Release the set's frames (null slots are skipped)
