#!/usr/bin/env bash
# The Windows game under Wine, its focus taken by another program's window
# and given back as a player does it, shows its whole scene again: the
# screen then equals the Linux build's picture pixel for pixel at 16 bits,
# and the keys reach it again (Esc ends it with status 0). The game's own
# frames change every other tick, and each changed frame is copied whole,
# so the same is then asked of the game held on one frame (still-check,
# after S): Wine shows the window restored black, and nothing but the copy
# the screen code makes when the focus comes back brings the picture back.
. "$(dirname "$0")/common.sh" "$@"

FOCUS_CHECK=$WINDOWS/cross/tests/windows/focus-check.exe
STILL_CHECK=$WINDOWS/cross/tests/windows/still-check.exe
[ -x "$FOCUS_CHECK" ] || fail "$FOCUS_CHECK: not built (make windows)"
[ -x "$STILL_CHECK" ] || fail "$STILL_CHECK: not built (make windows)"

unpack_game
make_fixture stage
cp "$WORK/ledge/ledge.exe" "$STILL_CHECK" "$WORK/stage/"

# The Linux build on the fixture, settled.
start_game "$WORK/stage"
await_window
as_565 "$(await_still linux)" >"$WORK/linux.565"
quit_game

# await_linux_frame WHAT: the Windows screen shows the Linux build's
# picture, once the program has settled.
await_linux_frame() {
   local i
   for i in $(seq 100); do
      as_565 "$(shot windows)" >"$WORK/windows.565"
      cmp -s "$WORK/linux.565" "$WORK/windows.565" && return 0
      sleep 0.1
   done
   fail "$1, the screen differs from the Linux build's idle scene in" \
      "$(cmp -l "$WORK/linux.565" "$WORK/windows.565" | wc -l) bytes of its 16-bit pixels"
}

# await_line LINE: the program has written LINE on stdout.
await_line() {
   local i
   for i in $(seq 50); do
      grep -qxF "$1" <(tr -d '\r' <"$WORK/game.out") && return 0
      sleep 0.1
   done
   fail "no line \"$1\" from the program: $(cat "$WORK/game.out")"
}

# focus_round PROGRAM TITLE [KEY LINE]: PROGRAM shows the Linux picture
# (and takes KEY, after which it writes LINE), another window takes its
# focus and gives it back, and it shows the picture again and ends on Esc.
focus_round() {
   start_windows_game "$WORK/stage" "$1"
   await_picture windows >/dev/null
   focus_game
   await_linux_frame "$1, before the focus went"
   if [ -n "${3:-}" ]; then
      hold "$3" 0.2
      await_line "$4"
      await_linux_frame "$1, after $3"
   fi
   wine "$FOCUS_CHECK" "$2" >"$WORK/focus.out" 2>&1 || fail "$(tr -d '\r' <"$WORK/focus.out")"
   await_linux_frame "$1, with the focus back"
   focus_game
   quit_game
   [ "$GAME_STATUS" = 0 ] || fail "Esc ended $1 with status $GAME_STATUS, expected 0"
}

focus_round ledge.exe ledge
focus_round still-check.exe still-check s "still-check: holding one frame"
echo "windows focus: the whole scene again once the focus came back, also where it holds one frame"
