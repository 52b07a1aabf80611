#!/usr/bin/env bash
# The Windows game under Wine, its focus taken by another program's window
# and given back as a player does it, shows its whole scene again: the
# screen then equals the Linux build's picture pixel for pixel at 16 bits,
# and the keys reach it again (Esc ends it with status 0). The fixture level
# stands still, so no later frame of the game's own covers a picture lost
# meanwhile.
. "$(dirname "$0")/common.sh" "$@"

FOCUS_CHECK=$WINDOWS/cross/tests/windows/focus-check.exe
[ -x "$FOCUS_CHECK" ] || fail "$FOCUS_CHECK: not built (make windows)"

unpack_game
make_fixture stage
cp "$WORK/ledge/ledge.exe" "$WORK/stage/"

# The Linux build on the fixture, settled.
start_game "$WORK/stage"
await_window
as_565 "$(await_still linux)" >"$WORK/linux.565"
quit_game

# await_linux_frame WHAT: the Windows screen shows the Linux build's
# picture, once the game has settled.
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

start_windows_game "$WORK/stage"
await_picture windows >/dev/null
focus_game
await_linux_frame "before the focus went"
wine "$FOCUS_CHECK" ledge >"$WORK/focus.out" 2>&1 || fail "$(tr -d '\r' <"$WORK/focus.out")"
await_linux_frame "with the focus back"
focus_game
quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS, expected 0"
echo "windows focus: the whole scene again once the focus came back"
