// The back buffer: every drawing step of a frame draws on it.
#pragma once

struct BITMAP;

enum { SCREEN_W_PIXELS = 640, SCREEN_H_PIXELS = 480 };   // the fixed screen mode

extern BITMAP *Buffer;          // 640x480 back buffer at the screen's depth; created by SystemInit, never cleared again
extern unsigned DrawingSerial;  // count of changes to what frames are drawn from; ForgetBufferFrame counts it, composition compares it

void CreateBuffer(void);        // Create Buffer at the colour depth in force and clear it once
void ForgetBufferFrame(void);   // Have the next frame composed in full from the fast forms as they stand: after drawing on Buffer otherwise or making a form anew
