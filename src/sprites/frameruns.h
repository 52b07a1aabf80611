// The character's frames in run-length form, as stored and mirrored; made
// when the animations load, looked up by frame bitmap when drawn.
#pragma once

#include "runtime/runs.h"

struct BITMAP;

void MakeFrameRuns(BITMAP *frame);                         // Make the runs of frame and of a mirrored copy of it
const PixelRuns *FindFrameRuns(BITMAP *frame, int flip);  // The runs that draw frame, mirrored for flip -1; null when none were made
void ForgetFrameRuns(BITMAP *frame);                       // Drop frame's runs and mirrored copy; before frame is destroyed
void RemakeFrameRuns(void);                                // Make every frame's runs and mirrored copy anew from its pixels as they stand
