#!/usr/bin/env bash
# The Windows build, unpacked from the player's zip and run under Wine in a
# virtual desktop, plays as the Linux build does: its idle scene after
# start-up is the Linux build's, pixel for pixel at 16 bits; holding the
# right arrow scrolls the view, X jumps, and Esc ends it with status 0.
. "$(dirname "$0")/common.sh" "$@"

unpack_game

# The Linux build on the zip's data, settled on the ground.
start_game "$WORK/ledge"
await_window
await_picture linux >/dev/null
sleep 1.5
as_565 "$(shot linux)" >"$WORK/linux.565"
quit_game

# The standing character's cape moves, so the Windows screen is looked at
# until it shows the frame the Linux screenshot caught.
start_windows_game "$WORK/ledge"
await_picture windows >/dev/null
focus_game
same=""
for i in $(seq 100); do
   as_565 "$(shot windows)" >"$WORK/windows.565"
   if cmp -s "$WORK/linux.565" "$WORK/windows.565"; then
      same=yes
      break
   fi
   sleep 0.1
done
[ -n "$same" ] || fail "the idle scene differs from the Linux build's in" \
   "$(cmp -l "$WORK/linux.565" "$WORK/windows.565" | wc -l) bytes of its 16-bit pixels"
echo "idle scene: as on Linux"
quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS, expected 0"

# Scrolling, on the fixture level the Linux tests read: the sign moves left
# while the character stays at the centre.
make_fixture stage
cp "$WORK/ledge/ledge.exe" "$WORK/stage/"
start_windows_game "$WORK/stage"
await_picture stage >/dev/null
focus_game
before=$(await_still before)
expect_pixel "$before" 511 159 SIGN "bottom-right pixel of the sign before walking"
hold Right 0.3
after=$(await_still after)
read -r _ sign_right <<<"$(span_in_row "$after" 140 SIGN)" || true
[ -n "${sign_right:-}" ] && [ "$sign_right" -lt 511 ] ||
   fail "holding Right did not scroll the view: the sign ends at column '${sign_right:-}'"
body=$(span_in_row "$after" 210 BODY)
[ "$body" = "304 335" ] || fail "the body is on columns '$body' of row 210, expected 304 to 335"
echo "scrolled: the sign ends at column $sign_right"
quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS, expected 0"

# Jumping, on the tall fixture: the camera follows the character up, so the
# ground moves down the screen while X is held.
make_fixture tall
cp "$WORK/ledge/ledge.exe" "$WORK/tall/"
start_windows_game "$WORK/tall"
await_picture tall >/dev/null
focus_game
rest=$(await_still rest)
read -r ground _ <<<"$(span_in_column "$rest" 100 GROUND)" || true
[ "${ground:-}" = 241 ] || fail "at rest the ground starts at row '${ground:-}', expected 241"
risen=""
for jump in 1 2 3; do
   xdotool keydown x
   for i in $(seq 12); do
      read -r top _ <<<"$(span_in_column "$(shot "air$jump.$i")" 100 GROUND)" || top=480
      if [ "${top:-480}" -gt 249 ]; then
         risen=$top
         break
      fi
   done
   xdotool keyup x
   [ -n "$risen" ] && break
   sleep 0.8
done
[ -n "$risen" ] || fail "no screenshot while X was held showed the character risen"
quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS, expected 0"
echo "windows game: ok (in the air the ground was at screen row $risen)"
