#include "sprites/animation.h"

#include "players/player.h"
#include "runtime/fatal.h"
#include "runtime/paths.h"
#include "sprites/frameruns.h"

Animation TovarickWalking, TovarickJumping, TovarickFalling, TovarickDashing;
Animation TovarickDucking, TovarickSliding, TovarickStanding, TovarickSlideJumping;
Animation YuvoWalking, YuvoJumping, YuvoFalling, YuvoDashing;
Animation YuvoDucking, YuvoSliding, YuvoStanding, YuvoSlideJumping;
Animation BrontlexWalking, BrontlexJumping, BrontlexFalling, BrontlexDashing;
Animation BrontlexDucking, BrontlexSliding, BrontlexStanding, BrontlexSlideJumping;
Animation TestGuy;

#define TOVARICK_DIR DATA_DIR "entities/tovarick/"

const AnimationFile TovarickFiles[TOVARICK_ANIMATIONS] = {
   //  global                 file                           last loop delay  box w  box h
   {&TovarickWalking,      TOVARICK_DIR "walking.set",   10,  1,   3,     128,   128},
   {&TovarickStanding,     TOVARICK_DIR "standing.set",   3,  1,   1,     128,   146},
   {&TovarickJumping,      TOVARICK_DIR "jumping.set",    1,  1,   3,     124,   168},
   {&TovarickSlideJumping, TOVARICK_DIR "slidejmp.set",   2,  2,   3,     128,   128},
   {&TovarickFalling,      TOVARICK_DIR "falling.set",    2,  1,   2,     124,   168},
   {&TovarickSliding,      TOVARICK_DIR "sliding.set",    2,  2,   3,     128,   128},
   {&TovarickDashing,      TOVARICK_DIR "dashing.set",    1,  1,   3,     128,   128},
   {&TovarickDucking,      TOVARICK_DIR "ducking.set",    1,  1,   3,     128,   128},
};

// Indexed by action code: walking, jumping, falling, dashing, ducking,
// sliding, standing, (7: nothing), slide-jumping.
Animation *const TovarickActions[ACTION_CODES] = {
   &TovarickWalking, &TovarickJumping, &TovarickFalling, &TovarickDashing, &TovarickDucking,
   &TovarickSliding, &TovarickStanding, nullptr, &TovarickSlideJumping};
Animation *const YuvoActions[ACTION_CODES] = {
   &YuvoWalking, &YuvoJumping, &YuvoFalling, &YuvoDashing, &YuvoDucking,
   &YuvoSliding, &YuvoStanding, nullptr, &YuvoSlideJumping};
Animation *const BrontlexActions[ACTION_CODES] = {
   &BrontlexWalking, &BrontlexJumping, &BrontlexFalling, &BrontlexDashing, &BrontlexDucking,
   &BrontlexSliding, &BrontlexStanding, nullptr, &BrontlexSlideJumping};

Animation *AnimationForAction(Animation *const table[ACTION_CODES], int action)
{
   if (action < 0 || action >= ACTION_CODES)
      return nullptr;   // no such action: nothing is stepped or drawn
   return table[action];
}

std::string CheckFramesUsed(const char *path, int setlastframe, int lastframe)
{
   if (setlastframe >= lastframe)
      return "";
   return std::string(path) + ": holds " + std::to_string(setlastframe + 1) +
          " frames, the animation uses " + std::to_string(lastframe + 1);
}

static void MakeSpriteSetRuns(const SpriteSet &set)
{
   for (int f = 0; f <= set.lastframe && f < SPRITE_SLOTS; f++)
      MakeFrameRuns(set.frames[f]);
}

// The loaded frames' fast forms, as stored and mirrored, made once.
static void MakeAnimationRuns(void)
{
   for (const AnimationFile &row : TovarickFiles)
      MakeSpriteSetRuns(row.animation->sprites);
}

Animation LoadAnimation(const char *path, int lastframe, int loopframe, int delay, int drawwidth,
                        int drawheight)
{
   Animation anim;
   anim.sprites = LoadSpriteSet(path);
   anim.filename = path;
   anim.lastframe = lastframe;
   anim.loopframe = loopframe;
   anim.delay = delay;
   anim.drawwidth = drawwidth;
   anim.drawheight = drawheight;
   return anim;
}

// ---------------------------------------------------------------------------
// MakeAnimation
// in:  a row of the animation table, the checked .set file read from path
// out: "" and anim holding the set's frames with the row's timing and box,
//      or the fault. A set with fewer frames than its sequence shows is
//      refused before a bitmap is made, so the game never steps onto a frame
//      its set does not hold.
// ---------------------------------------------------------------------------
std::string MakeAnimation(const char *path, const AnimationFile &row, const SpriteSetFile &file,
                          Animation &anim)
{
   std::string error = CheckFramesUsed(path, file.lastframe, row.lastframe);
   SpriteSet sprites = {};
   if (error.empty())
      error = MakeSpriteSet(path, file, sprites);
   if (!error.empty())
      return error;
   anim.sprites = sprites;
   anim.filename = path;
   anim.lastframe = row.lastframe;
   anim.loopframe = row.loopframe;
   anim.delay = row.delay;
   anim.drawwidth = row.drawwidth;
   anim.drawheight = row.drawheight;
   return "";
}

void LoadAnimations(void)
{
   for (const AnimationFile &row : TovarickFiles) {
      SpriteSetFile file;
      std::string error = ReadSpriteSetFile(row.path, file);
      if (error.empty())
         error = MakeAnimation(row.path, row, file, *row.animation);
      if (!error.empty())
         FatalError(error);
   }
   MakeAnimationRuns();
}

// ---------------------------------------------------------------------------
// UpdateAnim
// Count, or advance and restart the count; then, on every step, wrap a frame
// past lastframe to loopframe. So lastframe itself is shown, and a frame
// carried over from another action is brought back into range at once.
// ---------------------------------------------------------------------------
void UpdateAnim(Animation anim, int slot)
{
   Player &p = Players[slot];
   if (p.animcount < anim.delay) {
      p.animcount++;
   } else {
      p.frame++;
      p.animcount = 0;
   }
   if (p.frame > anim.lastframe)
      p.frame = anim.loopframe;
}

static void UpdateFromTable(Animation *const table[ACTION_CODES], int slot)
{
   Animation *anim = AnimationForAction(table, Players[slot].action);
   if (anim)
      UpdateAnim(*anim, slot);
}

void UpdateTovarickAnimation(int slot)
{
   UpdateFromTable(TovarickActions, slot);
}

void UpdateYuvoAnimation(int slot)
{
   UpdateFromTable(YuvoActions, slot);
}

void UpdateBrontlexAnimation(int slot)
{
   UpdateFromTable(BrontlexActions, slot);
}

void UpdateAnimations(void)
{
   switch (Players[0].character) {
   case CHAR_TOVARICK: UpdateTovarickAnimation(0); break;
   case CHAR_YUVO:     UpdateYuvoAnimation(0);     break;
   case CHAR_BRONTLEX: UpdateBrontlexAnimation(0); break;
   default: break;     // TestGuy and unknown ids are not stepped
   }
}
