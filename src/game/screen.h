// Screen composition and the scrolling background.
#pragma once

#include <string>
#include <vector>

struct BITMAP;

enum {
   BACKGROUND_WRAP = 1280,       // background columns after which the picture repeats
   PICTURE_W = 640,              // the part of the background picture that is used
   PICTURE_H = 240,
   LOST_SCREEN_FRAMES = 60       // frames copied whatever they hold after the screen mode is set or the focus comes back: a second's
};

extern BITMAP *background;       // the picture's top-left 640x240 doubled to 1280x480; built once by LoadBackground

std::string CheckBackgroundSize(const char *path, int width, int height);  // "" when a picture of width x height pixels covers the 640x240 used, else the fault naming path
std::string ReadBackgroundFile(const char *path, std::vector<unsigned char> &bytes);  // Read a PCX file, refusing one longer than its picture can use; "" or the fault
BITMAP *ReadBackgroundPicture(const char *path, std::string &error);  // Read and check a PCX of at least 640x240: its top-left 640x240; null and error naming the file on a fault
std::string MakeBackground(const char *path, const std::vector<unsigned char> &bytes, BITMAP *&made);  // A new 1280x480 background from a PCX file's bytes; "" or the fault
void LoadBackground(const char *path);          // Build background from the picture at path; exits on a bad picture
void UpdateScreen(int mode);                    // Mode 0: compose the frame on Buffer and show it; any other mode does nothing
void ComposeFrame(void);                        // Draw the frame on Buffer plainly: background, back layer, players, front layer
void ComposeFrameFast(void);                    // Draw the same frame through the fast forms of the tiles and frames
int  ComposeChangedFrame(void);                 // ComposeFrameFast unless the frame last composed had the same state; -1 when it drew, else 0
void ShowFrame(void);                           // Wait for the retrace, then copy Buffer to the screen (on Windows only when it holds a frame the screen does not show)
void CopyFrame(void);                           // ShowFrame without the retrace wait, for a loop paced otherwise
void NoteScreenLost(void);                      // The screen lost what it showed (the focus came back): the next LOST_SCREEN_FRAMES frames are copied whatever Buffer holds
void DrawBackground(void);                      // Draw the background for camerax onto Buffer, at half the camera's speed
void DrawWrappedBitmap(BITMAP *bitmap, int offset);  // Copy 640x480 of bitmap from column offset, wrapping at 1280, onto Buffer
void ForgetComposedFrame(void);                 // After loading, replacing or drawing on a picture: the fast forms of TileBay, background and the frames made anew, and the next frame composed in full
