#!/usr/bin/env bash
# On a level taller than the screen the camera follows the character down
# as it falls from the start position and up again as X makes it rise: the
# character stays at the centre of the screen and the ground moves.
. "$(dirname "$0")/common.sh" "$@"

make_fixture tall
start_game "$WORK/tall"
await_window
rest=$(await_still rest)

# The character fell from (320, 240) to the ground at row 16 (world y 512),
# its feet at y 511; the camera is the player less (320, 240), at (0, 271),
# which puts the feet on screen row 240 and the ground from row 241 down.
expect_pixel "$rest" 312 240 BODY "feet at the centre of the screen"
expect_pixel "$rest" 304 177 BODY "top-left of the body"
expect_pixel "$rest" 312 176 SKY_ODD "above the head"
ground=$(span_in_column "$rest" 100 GROUND)
[ "$ground" = "241 479" ] || fail "the ground covers rows '$ground' of column 100, expected 241 to 479"

# ground_top SHOT: the first screen row of the ground in column 100.
ground_top() {
   local first _
   read -r first _ <<<"$(span_in_column "$1" 100 GROUND)" || true
   echo "${first:-480}"
}

# A jump is in the air for about half a second; screenshots taken while X is
# held catch it rising or falling. Up to three jumps, each with a fresh press.
seen=""
for jump in 1 2 3; do
   xdotool keydown x
   for i in $(seq 12); do
      air=$(shot "air$jump.$i")
      top=$(ground_top "$air")
      if [ "$top" -gt 249 ] && near "$(pixel "$air" 312 240)" "$BODY"; then
         seen=$top
         break
      fi
   done
   xdotool keyup x
   [ -n "$seen" ] && break
   sleep 0.8
done
[ -n "$seen" ] || fail "no screenshot while X was held showed the view moved up with the character at the centre"
echo "in the air the ground was at screen row $seen"

landed=$(await_still landed)
[ "$(ground_top "$landed")" = 241 ] || fail "after the jump the ground is at row $(ground_top "$landed"), expected 241"
expect_pixel "$landed" 312 240 BODY "feet at the centre after landing"

quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS"
echo "jump: ok"
