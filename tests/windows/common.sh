# Shared by the Windows scripts, which source it first thing:
#   . "$(dirname "$0")/common.sh" "$@"
# with the arguments of the end-to-end scripts ($1 the Linux game, $2 its
# built data), whose helpers it brings, and LEDGE_BINARY_DIR the Linux build,
# under which the Windows build and the Wine prefix live.
. "$(dirname "$0")/../e2e/common.sh" "$@"

WINDOWS=${LEDGE_BINARY_DIR:?}/windows            # the Windows build tree
WINDOWS_ZIP=${LEDGE_SOURCE_DIR:?}/dist/ledge-windows-x86_64.zip
export WINEPREFIX=$WINDOWS/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's Direct3D as a player's Wine has it: no setting from the
# environment, so the programs' own choice is what is tested.
unset WINE_D3D_CONFIG

[ -f "$WINDOWS_ZIP" ] || fail "$WINDOWS_ZIP: no Windows build (make windows)"
[ -f "$WINEPREFIX/ledge-ready" ] || fail "$WINEPREFIX: no Wine prefix (tests/windows/wine.sh start)"

# The game and anything it left are ended with the script, and with them
# Wine's server, so that its desktop is gone before the next test.
finish_windows() {
   finish
   wineserver -k 2>/dev/null || true
}
trap finish_windows EXIT

# unpack_game: the player's zip, unpacked as a player would, in $WORK/ledge.
unpack_game() {
   unzip -q "$WINDOWS_ZIP" -d "$WORK" || fail "cannot unpack $WINDOWS_ZIP"
}

# start_windows_game DIR [PROGRAM]: run DIR/ledge.exe (or DIR/PROGRAM)
# under Wine from DIR, as a double-click in DIR would.
# Wine's server outlives a program by a few seconds, and a program started
# while it shuts down can lose its desktop, so each start waits for it.
start_windows_game() {
   wineserver -w
   (cd "$1" && exec wine "${2:-ledge.exe}" >"$WORK/game.out" 2>"$WORK/game.err") &
   GAME_PID=$!
}

# focus_game: a click activates the game inside Wine's desktop, and the X
# focus goes to that desktop: a program that ended before (the Linux game)
# may have left the focus nowhere, and then no key reaches Wine.
focus_game() {
   local desktop
   desktop=$(xdotool search --onlyvisible --name 'Wine desktop$' 2>/dev/null | head -n 1)
   [ -n "$desktop" ] || fail "no Wine desktop on the screen"
   xdotool windowfocus --sync "$desktop" mousemove 320 240 click 1
}

# message_box: the id of the program's message box, once it shows; empty
# when the program ends first. The fault is written to stderr when the game
# leaves its screen mode and before the box opens; the game's screen may
# still be going then, and is told apart by its width.
message_box() {
   local i id
   for i in $(seq 200); do
      if [ -s "$WORK/game.err" ]; then
         for id in $(xdotool search --onlyvisible --name '^ledge$' 2>/dev/null); do
            xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 640' && continue
            echo "$id"
            return 0
         done
      fi
      kill -0 "$GAME_PID" 2>/dev/null || return 0
      sleep 0.1
   done
}

# dismiss BOX: click its OK button, at the middle of its bottom edge, until
# the box is gone.
dismiss() {
   local i x y w h
   for i in $(seq 10); do
      read -r x y w h <<<"$(xwininfo -id "$1" 2>/dev/null | awk '
         /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
         /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')"
      [ -n "$h" ] && xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
      xdotool mousemove $((x + w / 2)) $((y + h - 24)) click 1
      sleep 0.5
   done
   fail "the message box did not go"
}

# as_565 SHOT: the screenshot's pixels as 16-bit colours, one "r g b" line a
# pixel with 5, 6 and 5 bits: what a 16-bit screen holds, whatever each
# platform's conversion to 8 bits a channel adds below them.
as_565() {
   od -An -tu1 -v -w3 -j "$(pixel_offset "$1")" "$1" |
      awk '{ print int($1 / 8), int($2 / 4), int($3 / 8) }'
}
