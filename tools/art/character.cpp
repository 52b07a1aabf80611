// The character, an adventurer in a blue tunic with a long red scarf, drawn
// at half resolution from a jointed pose and doubled. Each frame is a Pose:
// where the hips and the four limb ends are, how the body leans and where
// the scarf streams; the limbs' middle joints are solved from those. Poses
// are written relative to the anchor: x from the body's centre column, y up
// from the ground line (negative is above the ground).
#include "character.h"

#include <cmath>

#include "figure.h"

static const float Pi = 3.14159265f;   // radians in half a turn

// -------------------------
// Body measures, in half-resolution pixels.
static const float Thigh = 7.0f;        // hip to knee
static const float Shin = 6.8f;         // knee to ankle
static const float Torso = 7.6f;        // hip to the base of the neck
static const float UpperArm = 3.9f;     // shoulder to elbow
static const float Forearm = 3.7f;      // elbow to wrist
static const float HeadRadius = 3.8f;   // round head
static const float FootLength = 2.6f;   // ankle to toes
static const float Ground = -2.6f;      // an ankle's height when its foot stands flat
static const float FarShade = -0.32f;   // the far limbs sit in shadow

struct Pose {
   Vec hip;         // the pelvis
   float lean;      // torso tilt forward of upright, radians
   float nod;       // head tilt beyond the torso's, radians
   Vec foot[2];     // ankles: 0 the far leg, 1 the near one
   float toe[2];    // foot angles: 0 flat forward, positive toes down
   Vec hand[2];     // wrists, from their shoulders
   float scarf;     // heading of the scarf's tails (pi streams straight back)
   float flutter;   // phase of the ripple running down the tails
   float ripple;    // size of the ripple, radians
};

// The parts of a frame beyond the body.
struct Extras {
   int dust;        // 0 none, else which puff pattern (1, 2, 3)
   Vec dustat;      // where the dust rises, from the anchor
   bool streaks;    // speed streaks behind the body
};

static Vec Rotate(Vec v, float angle)
{
   float c = std::cos(angle), s = std::sin(angle);
   return Vec{v.x * c - v.y * s, v.x * s + v.y * c};
}

// ---------------------------------------------------------------------------
// DrawScarfTail
// A ribbon of segments from the knot, each turned a little further by the
// ripple, narrowing to its end.
// ---------------------------------------------------------------------------
static void DrawScarfTail(Figure &f, Vec knot, float heading, float phase, float ripple, int segments)
{
   Vec p = knot;
   for (int i = 1; i <= segments; i++) {
      float u = (float)i / segments;
      float dir = heading + ripple * std::sin(phase + i * 1.15f) * (0.3f + u);
      Vec q = AddVec(p, AngleVec(dir, 2.1f));
      DrawCapsule(f, p, q, 1.55f - 0.5f * u + 0.1f, 1.5f - 0.6f * u, FM_SCARF, -0.05f);
      p = q;
   }
}

// One leg from the hip joint: thigh, shin with the boot over its lower half,
// and the foot.
static void DrawLeg(Figure &f, Vec hip, Vec ankle, float toe, float shade)
{
   ankle = ReachEnd(hip, ankle, Thigh + Shin - 0.02f);
   Vec knee = SolveJoint(hip, ankle, Thigh, Shin, 1);
   DrawCapsule(f, hip, knee, 1.8f, 1.5f, FM_TROUSERS, shade);
   DrawCapsuleBand(f, knee, ankle, 1.5f, 1.5f, FM_TROUSERS, shade, 0.45f, 1.0f, FM_BOOTS);
   Vec toes = AddVec(ankle, AngleVec(toe, FootLength));
   DrawCapsule(f, AddVec(ankle, AngleVec(toe, -0.4f)), toes, 1.55f, 1.3f, FM_BOOTS, shade);
}

// One arm from the shoulder: a sleeved upper arm, a bare forearm, a glove.
static void DrawArm(Figure &f, Vec shoulder, Vec wrist, float shade)
{
   wrist = ReachEnd(shoulder, wrist, UpperArm + Forearm - 0.02f);
   Vec elbow = SolveJoint(shoulder, wrist, UpperArm, Forearm, -1);
   DrawCapsule(f, shoulder, elbow, 1.5f, 1.3f, FM_TUNIC, shade);
   DrawCapsule(f, elbow, wrist, 1.2f, 1.1f, FM_SKIN, shade);
   DrawBall(f, wrist, 1.35f, 1.35f, FM_BOOTS, shade);
}

// ---------------------------------------------------------------------------
// DrawHead
// A round head turned to the right: hair over the back and top with tufts
// swept back, an eye and a nose on the front.
// ---------------------------------------------------------------------------
static void DrawHead(Figure &f, Vec centre, float tilt, float sweep)
{
   Vec fwd = Rotate(Vec{1, 0}, tilt), up = Rotate(Vec{0, -1}, tilt);
   DrawBall(f, centre, HeadRadius, HeadRadius, FM_SKIN, 0.05f);
   DrawCapsule(f, AddVec(centre, AddVec(ScaleVec(fwd, 3.3f), ScaleVec(up, -0.2f))),
               AddVec(centre, AddVec(ScaleVec(fwd, 4.1f), ScaleVec(up, -0.6f))), 0.8f, 0.6f, FM_SKIN, 0.1f);
   Vec hairc = AddVec(centre, AddVec(ScaleVec(fwd, -0.5f), ScaleVec(up, 0.5f)));
   Vec brow = AddVec(centre, ScaleVec(up, 1.6f)), ear = AddVec(centre, ScaleVec(fwd, -1.0f));
   DrawBallAbove(f, hairc, HeadRadius + 0.4f, FM_HAIR, 0.25f, brow, ScaleVec(AddVec(up, ScaleVec(fwd, 0.3f)), -1));
   DrawBallAbove(f, hairc, HeadRadius + 0.4f, FM_HAIR, 0.25f, ear, fwd);
   for (int i = 0; i < 3; i++) {
      Vec root = AddVec(centre, AddVec(ScaleVec(fwd, -1.5f - 0.6f * i), ScaleVec(up, 3.0f - 1.6f * i)));
      Vec tip = AddVec(root, Rotate(AngleVec(Pi + 0.25f - 0.3f * i + sweep, 3.4f - 0.5f * i), tilt));
      DrawCapsule(f, root, tip, 1.3f, 0.4f, FM_HAIR, 0.3f);
   }
   Vec eye = AddVec(centre, AddVec(ScaleVec(fwd, 1.9f), ScaleVec(up, 0.2f)));
   DrawFlatPixel(f, (int)std::floor(eye.x), (int)std::floor(eye.y), FM_EYE, 0);
   DrawFlatPixel(f, (int)std::floor(eye.x), (int)std::floor(eye.y) + 1, FM_EYE, 0);
}

// ---------------------------------------------------------------------------
// DrawBody
// The whole figure from back to front: scarf tails, far arm, far leg, near
// leg, torso with its belt, the scarf's wrap, head, near arm.
// ---------------------------------------------------------------------------
static void DrawBody(Figure &f, Vec origin, const Pose &p)
{
   Vec spine = {std::sin(p.lean), -std::cos(p.lean)}, fwd = {std::cos(p.lean), std::sin(p.lean)};
   Vec hip = AddVec(origin, p.hip);
   Vec neck = AddVec(hip, ScaleVec(spine, Torso));
   Vec shoulder = AddVec(hip, ScaleVec(spine, Torso - 1.6f));
   Vec head = AddVec(neck, AddVec(ScaleVec(Rotate(spine, p.nod), HeadRadius + 0.3f), ScaleVec(fwd, 0.5f)));
   Vec knot = AddVec(neck, AddVec(ScaleVec(fwd, -2.4f), ScaleVec(spine, 0.4f)));

   BeginPart(f, false);
   DrawScarfTail(f, knot, p.scarf, p.flutter, p.ripple, 6);
   DrawScarfTail(f, knot, p.scarf + 0.3f, p.flutter + 1.9f, p.ripple, 4);
   BeginPart(f, false);
   DrawArm(f, AddVec(shoulder, ScaleVec(fwd, -0.6f)), AddVec(shoulder, p.hand[0]), FarShade);
   BeginPart(f, false);
   DrawLeg(f, AddVec(hip, ScaleVec(fwd, -0.6f)), AddVec(origin, p.foot[0]), p.toe[0], FarShade);
   BeginPart(f, true);
   DrawLeg(f, AddVec(hip, ScaleVec(fwd, 0.6f)), AddVec(origin, p.foot[1]), p.toe[1], 0);
   BeginPart(f, true);
   Vec hem = AddVec(hip, ScaleVec(spine, -2.0f));
   float span = Torso + 2.0f;
   DrawCapsuleBand(f, hem, neck, 3.0f, 3.3f, FM_TUNIC, 0, 2.6f / span, 4.0f / span, FM_BELT);
   Vec buckle = AddVec(hip, AddVec(ScaleVec(spine, 1.3f), ScaleVec(fwd, 3.0f)));
   DrawFlatPixel(f, (int)std::floor(buckle.x), (int)std::floor(buckle.y), FM_BUCKLE, 0.5f);
   DrawFlatPixel(f, (int)std::floor(buckle.x) - 1, (int)std::floor(buckle.y), FM_BUCKLE, 0.9f);
   BeginPart(f, true);
   DrawCapsule(f, knot, AddVec(neck, AddVec(ScaleVec(fwd, 2.2f), ScaleVec(spine, -0.5f))), 1.8f, 1.6f, FM_SCARF, 0.05f);
   BeginPart(f, true);
   DrawHead(f, head, p.lean + p.nod, p.scarf > Pi ? 0.2f : -0.1f);
   BeginPart(f, true);
   DrawArm(f, AddVec(shoulder, ScaleVec(fwd, 0.4f)), AddVec(shoulder, p.hand[1]), 0);
}

// Puffs of dust round a point, in one of three patterns.
static void DrawDust(Figure &f, Vec at, int pattern)
{
   static const float puffs[3][3][3] = {
      {{0, 0, 1.6f}, {-2.2f, -2.6f, 1.1f}, {1.2f, -3.6f, 0.8f}},
      {{-0.6f, -1.8f, 1.9f}, {-2.8f, -4.0f, 1.4f}, {0.8f, -5.2f, 1.0f}},
      {{-1.2f, -3.0f, 1.5f}, {-3.2f, -6.0f, 1.2f}, {-0.2f, -7.4f, 0.8f}},
   };
   BeginPart(f, false);
   for (const auto &p : puffs[pattern - 1])
      DrawBall(f, AddVec(at, Vec{p[0], p[1]}), 1.25f * p[2], 1.25f * p[2], FM_DUST, 0.25f);
}

// The frame's lowest drawn row: where the soles end.
static int LowestRow(const Image &img)
{
   for (int y = img.height - 1; y >= 0; y--)
      for (int x = 0; x < img.width; x++)
         if (IsDrawn(img, x, y))
            return y;
   return img.height - 1;
}

// The frame's rightmost drawn column.
static int RightmostColumn(const Image &img)
{
   for (int x = img.width - 1; x >= 0; x--)
      for (int y = 0; y < img.height; y++)
         if (IsDrawn(img, x, y))
            return x;
   return 0;
}

// Speed streaks trailing behind the body, on empty pixels only.
static void DrawStreaks(Image &img, Vec origin)
{
   static const int streaks[][3] = {{-22, 14, -19}, {-26, 12, -14}, {-20, 9, -9}, {-25, 13, -5}};
   static const Rgb tones[3] = {{250, 252, 255}, {214, 232, 248}, {176, 206, 236}};
   for (const auto &s : streaks)
      for (int i = 0; i < s[1]; i++) {
         int x = (int)origin.x + s[0] + i, y = (int)origin.y + s[2];
         if (!IsDrawn(img, x, y))
            PutPixel(img, x, y, tones[i * 3 / s[1] == 0 ? 2 : i * 3 / s[1] == 1 ? 1 : 0]);
      }
}

// ---------------------------------------------------------------------------
// DrawFrame
// One frame of width x height: the pose is drawn once to find its lowest
// row and again shifted so that the soles stand on the last row, with the
// body's centre on column width / 2; then doubled. With wall set, a wall
// stands 16 pixels right of the centre: the figure is moved left if it
// would reach into it.
// ---------------------------------------------------------------------------
static Image DrawFrame(int width, int height, const Pose &p, const Extras &e, bool wall)
{
   int w = width / 2, h = height / 2, spare = 24;
   Vec origin = {w / 2.0f, (float)h};
   Figure probe = CreateFigure(w, h + spare);
   DrawBody(probe, origin, p);
   Image shape = RenderFigure(probe);
   origin.y += h - 1 - LowestRow(shape);
   int into = RightmostColumn(shape) - (w / 2 + 8 - 1);
   if (wall && into > 0)
      origin.x -= into;
   Figure f = CreateFigure(w, h);
   DrawBody(f, origin, p);
   if (e.dust)
      DrawDust(f, AddVec(origin, e.dustat), e.dust);
   Image half = RenderFigure(f);
   if (e.streaks)
      DrawStreaks(half, origin);
   return ScaleImage(half, 2);
}

// -------------------------
// Walking: a running stride, since the character covers ground fast.

// ---------------------------------------------------------------------------
// StrideLeg
// Where one foot is at phase (0 ... 1, 0 its landing) of the stride: planted
// and sweeping back for the first part, its heel rising toward the push-off,
// then kicked up behind and swung forward to land again.
// ---------------------------------------------------------------------------
static void StrideLeg(float phase, float stride, Vec &foot, float &toe)
{
   const float stance = 0.45f;
   if (phase < stance) {
      float u = phase / stance;
      foot = Vec{1.5f + stride * (1 - 2 * u), Ground};
      toe = u > 0.7f ? 0.9f * (u - 0.7f) / 0.3f : 0.0f;
      foot.y -= u > 0.7f ? 1.8f * (u - 0.7f) / 0.3f : 0.0f;
   } else {
      float u = (phase - stance) / (1 - stance);
      float s = u * u * (3 - 2 * u);
      foot = Vec{1.5f - stride + 2 * stride * s - 2.5f * std::sin(Pi * u), Ground - 1.8f - 7.0f * std::sin(Pi * std::pow(u, 0.75f))};
      toe = 0.9f * (1 - u) - 0.15f * u;
   }
}

// ---------------------------------------------------------------------------
// StridePose
// The running pose at phase 0 ... 1 (0: the near foot lands).
// ---------------------------------------------------------------------------
static Pose StridePose(float phase, float stride)
{
   Pose p;
   p.hip = Vec{1.0f, -15.0f + 0.9f * std::cos(4 * Pi * (phase - 0.08f))};
   p.lean = 0.24f;
   p.nod = -0.12f;
   StrideLeg(phase, stride, p.foot[1], p.toe[1]);
   StrideLeg(std::fmod(phase + 0.5f, 1.0f), stride, p.foot[0], p.toe[0]);
   for (int side = 0; side < 2; side++) {
      float swing = std::sin(2 * Pi * (phase + (side == 1 ? 0.5f : 0.0f)) + 0.4f);
      p.hand[side] = Vec{0.5f + 4.2f * swing, 5.4f - 2.6f * (swing > 0 ? swing : 0) - 0.8f * swing * swing};
   }
   p.scarf = Pi - 0.18f;
   p.flutter = 4 * Pi * phase;
   p.ripple = 0.35f;
   return p;
}

static Pose WalkingPose(int frame)
{
   if (frame == 0)
      return StridePose(0.88f, 3.0f);
   return StridePose((frame - 1) / 10.0f, 6.2f);
}

// -------------------------
// The other animations, pose by pose: hip x, y, lean, nod; far foot x, y,
// toe; near foot x, y, toe; far hand x, y; near hand x, y; scarf heading,
// flutter, ripple; dust pattern, dust x, y; streaks.
struct PoseRow {
   float hx, hy, lean, nod;
   float f0x, f0y, t0, f1x, f1y, t1;
   float h0x, h0y, h1x, h1y;
   float scarf, flutter, ripple;
   int dust;
   float dx, dy;
   int streaks;
};

static const float G = -2.6f;   // Ground, short for the tables

// Standing: a settle, then a breathing loop where only the scarf stirs.
static const PoseRow StandingRows[] = {
   {0.3f, -15.0f, 0.14f, 0.05f, -3.0f, G, 0, 3.4f, G, 0, -1.8f, 6.4f, 2.4f, 6.0f, 2.5f, 0.6f, 0.45f, 0, 0, 0, 0},
   {0.0f, -15.9f, 0.04f, 0.0f, -2.8f, G, 0, 3.2f, G, 0, -0.9f, 7.0f, 1.0f, 7.0f, 2.05f, 0.0f, 0.22f, 0, 0, 0, 0},
   {0.0f, -15.9f, 0.04f, 0.0f, -2.8f, G, 0, 3.2f, G, 0, -0.9f, 7.0f, 1.0f, 7.0f, 2.05f, 2.1f, 0.22f, 0, 0, 0, 0},
   {0.0f, -15.9f, 0.04f, 0.0f, -2.8f, G, 0, 3.2f, G, 0, -0.9f, 7.0f, 1.0f, 7.0f, 2.05f, 4.2f, 0.22f, 0, 0, 0, 0},
};
static const PoseRow JumpingRows[] = {
   {0.5f, -17.0f, 0.16f, -0.1f, -3.0f, -3.6f, 0.9f, 3.6f, -8.0f, 0.5f, -3.8f, 4.2f, 4.6f, -0.6f, 2.25f, 0.0f, 0.3f, 0, 0, 0, 0},
   {0.0f, -17.0f, 0.06f, -0.15f, -1.8f, -3.4f, 0.8f, 3.2f, -8.8f, 0.6f, -3.6f, 3.4f, 5.2f, -2.0f, 1.95f, 1.5f, 0.3f, 0, 0, 0, 0},
};
static const PoseRow FallingRows[] = {
   {0.0f, -16.5f, 0.0f, 0.0f, -2.6f, -4.6f, 0.4f, 3.4f, -5.8f, 0.3f, -4.2f, 0.6f, 4.0f, 1.0f, -2.4f, 0.0f, 0.45f, 0, 0, 0, 0},
   {0.0f, -16.5f, -0.05f, -0.1f, -2.0f, G, 0.5f, 3.0f, -4.4f, 0.5f, -4.4f, -4.2f, 5.4f, -2.8f, -1.95f, 0.0f, 0.5f, 0, 0, 0, 0},
   {0.0f, -16.5f, -0.05f, -0.1f, -2.0f, G, 0.5f, 3.0f, -4.4f, 0.5f, -4.2f, -4.6f, 5.5f, -2.4f, -1.95f, 2.6f, 0.5f, 0, 0, 0, 0},
};
// The wall starts 8 half-pixels right of the centre: nothing is drawn there.
static const PoseRow SlidingRows[] = {
   {-0.6f, -15.6f, -0.1f, 0.0f, -1.8f, G, 0.5f, 3.6f, -3.8f, -0.4f, -2.8f, 4.4f, 7.6f, -1.4f, -1.8f, 0.0f, 0.4f, 0, 0, 0, 0},
   {-0.7f, -15.8f, -0.15f, 0.0f, -2.0f, G, 0.5f, 3.6f, -3.6f, -0.4f, -2.6f, 4.6f, 7.6f, -1.0f, -1.75f, 1.2f, 0.4f, 1, 4.6f, -2.0f, 0},
   {-0.7f, -15.8f, -0.15f, 0.0f, -2.0f, G, 0.5f, 3.6f, -3.6f, -0.4f, -2.6f, 4.6f, 7.6f, -1.0f, -1.75f, 3.4f, 0.4f, 2, 4.6f, -2.0f, 0},
};
static const PoseRow SlideJumpRows[] = {
   {-0.5f, -13.0f, -0.35f, 0.1f, 2.6f, -9.0f, -1.0f, 3.6f, -4.6f, -0.8f, -3.6f, 2.6f, -1.6f, 3.4f, -1.6f, 0.0f, 0.3f, 1, 3.6f, -4.0f, 0},
   {-1.8f, -14.2f, -0.45f, 0.15f, 2.8f, -7.6f, -0.5f, 3.6f, -3.8f, -0.4f, -4.4f, -2.2f, -3.2f, -0.8f, 1.5f, 1.0f, 0.3f, 2, 3.6f, -3.0f, 0},
   {-2.4f, -16.0f, -0.5f, 0.2f, 1.2f, -3.6f, 0.5f, 3.0f, -6.8f, 0.2f, -3.8f, -4.0f, -1.8f, -5.8f, 1.6f, 2.2f, 0.35f, 0, 0, 0, 0},
};
static const PoseRow DashingRows[] = {
   {-0.4f, -14.2f, 0.45f, -0.2f, -5.8f, -3.2f, 0.5f, 4.4f, G, 0.0f, -3.6f, 4.0f, -2.4f, 4.6f, Pi - 0.08f, 0.5f, 0.22f, 0, 0, 0, 0},
   {-0.4f, -13.6f, 0.6f, -0.3f, -7.2f, -3.4f, 0.6f, 4.8f, G, -0.1f, -5.0f, 3.4f, -4.0f, 4.4f, Pi - 0.02f, 1.8f, 0.15f, 2, -8.5f, -0.5f, 1},
};
static const PoseRow DuckingRows[] = {
   {0.0f, -12.2f, 0.28f, -0.1f, -3.0f, G, 0, 3.2f, G, 0, 0.6f, 5.6f, 2.8f, 5.0f, 2.25f, 0.5f, 0.3f, 0, 0, 0, 0},
   {-1.0f, -6.4f, 0.72f, -0.5f, -3.0f, G, 0, 3.8f, G, 0, 3.0f, 4.0f, 4.8f, 2.8f, 2.7f, 1.0f, 0.2f, 0, 0, 0, 0},
};

// ---------------------------------------------------------------------------
// PoseOfRow
// A table row as a pose, and the frame's dust and streaks into e.
// ---------------------------------------------------------------------------
static Pose PoseOfRow(const PoseRow &r, Extras &e)
{
   Pose p;
   p.hip = Vec{r.hx, r.hy};
   p.lean = r.lean;
   p.nod = r.nod;
   p.foot[0] = Vec{r.f0x, r.f0y};
   p.toe[0] = r.t0;
   p.foot[1] = Vec{r.f1x, r.f1y};
   p.toe[1] = r.t1;
   p.hand[0] = Vec{r.h0x, r.h0y};
   p.hand[1] = Vec{r.h1x, r.h1y};
   p.scarf = r.scarf;
   p.flutter = r.flutter;
   p.ripple = r.ripple;
   e.dust = r.dust;
   e.dustat = Vec{r.dx, r.dy};
   e.streaks = r.streaks != 0;
   return p;
}

// -------------------------
// The eight strips, in the order of the game's table.
struct StripInfo {
   const char *name;      // file name without .png
   int frames;            // frames in the strip
   int width, height;     // pixels: the animation's box, one frame's size
   const PoseRow *rows;   // one pose per frame; null for the walking stride
   bool wall;             // a wall stands on the right, 16 pixels from the centre
};

static const StripInfo Strips[CHARACTER_STRIPS] = {
   {"walking", 11, 128, 128, nullptr, false},
   {"standing", 4, 128, 146, StandingRows, false},
   {"jumping", 2, 124, 168, JumpingRows, false},
   {"slidejmp", 3, 128, 128, SlideJumpRows, true},
   {"falling", 3, 124, 168, FallingRows, false},
   {"sliding", 3, 128, 128, SlidingRows, true},
   {"dashing", 2, 128, 128, DashingRows, false},
   {"ducking", 2, 128, 128, DuckingRows, false},
};

std::string StripName(int strip)
{
   return Strips[strip].name;
}

Image DrawStrip(int strip)
{
   const StripInfo &s = Strips[strip];
   Image img = CreateImage(s.frames * s.width, s.height);
   for (int frame = 0; frame < s.frames; frame++) {
      Extras e = {0, Vec{0, 0}, false};
      Pose p = s.rows ? PoseOfRow(s.rows[frame], e) : WalkingPose(frame);
      BlitImage(img, DrawFrame(s.width, s.height, p, e, s.wall), frame * s.width, 0);
   }
   return img;
}
