# Shared by the end-to-end scripts, which source it first thing:
#   . "$(dirname "$0")/common.sh" "$@"
# with $1 the game binary and $2 the built data directory, DISPLAY set to a
# private X server of 640x480 and LEDGE_BINARY_DIR the build directory.
#
# It runs the whole script under a time limit, keeps the game's process id
# and stops the game when the script ends, whatever the outcome.
set -euo pipefail
# Under pipefail `producer | grep -q` fails at random when grep leaves at its
# first match and the producer, still writing, dies of SIGPIPE: the tests
# hand a long output to `grep ... >/dev/null`, which reads it whole.

if [ -z "${LEDGE_E2E_LIMITED:-}" ]; then
   export LEDGE_E2E_LIMITED=1
   exec timeout --kill-after=5 "${LEDGE_E2E_SECONDS:-90}" bash "$0" "$@"
fi

LEDGE=$(realpath "$1")                 # the game binary
BUILT_DATA=$2                          # the data directory the build made from assets/
MAKER=${LEDGE_BINARY_DIR:?}/tests/e2e/make_fixture_data
WORK=$(mktemp -d /tmp/ledge-e2e-XXXXXX)
GAME_PID=""                            # the running game, or empty
GAME_STATUS=""                         # exit status of the last game that ended
PREVIEW_PID=""                         # a preview Tiled started, stopped by hand, or empty

stop_game() {
   if [ -n "$GAME_PID" ]; then
      kill "$GAME_PID" 2>/dev/null || true
      wait "$GAME_PID" 2>/dev/null || true
      GAME_PID=""
   fi
}

finish() {
   [ -n "$PREVIEW_PID" ] && kill "$PREVIEW_PID" 2>/dev/null
   stop_game
   rm -rf "$WORK"
}
trap finish EXIT
trap 'echo "FAIL: the test ran out of time" >&2; exit 124' TERM

fail() {
   echo "FAIL: $*" >&2
   if [ -s "$WORK/game.err" ]; then
      echo "game's stderr:" >&2
      cat "$WORK/game.err" >&2
   fi
   exit 1
}

# make_fixture LAYOUT: write the fixture content of LAYOUT (stage or tall)
# under $WORK/LAYOUT and read its colours.
make_fixture() {
   "$MAKER" "$1" "$WORK/$1" || fail "cannot write the $1 fixture"
   # shellcheck disable=SC1090
   . "$WORK/$1/palette.sh"
}

# start_game DIR: run the game from DIR, which holds data/.
start_game() {
   (cd "$1" && exec "$LEDGE" >"$WORK/game.out" 2>"$WORK/game.err") &
   GAME_PID=$!
}

# await_exit: wait for the game to end by itself, up to 10 seconds; its
# status lands in GAME_STATUS.
await_exit() {
   local i
   for i in $(seq 100); do
      kill -0 "$GAME_PID" 2>/dev/null || break
      sleep 0.1
   done
   kill -0 "$GAME_PID" 2>/dev/null && fail "the game is still running"
   GAME_STATUS=0
   wait "$GAME_PID" || GAME_STATUS=$?
   GAME_PID=""
}

# The ids of the viewable windows of 640x480 at the top-left of the screen.
screen_windows() {
   xwininfo -root -tree | awk '/ 640x480\+0\+0 / { print $1 }' | while read -r id; do
      xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
   done
   return 0
}

# await_window: wait for the game's 640x480 window, then put the pointer in
# it: with no window manager the keyboard follows the pointer.
await_window() {
   local i
   for i in $(seq 100); do
      if ! kill -0 "$GAME_PID" 2>/dev/null; then
         await_exit
         fail "the game ended with status $GAME_STATUS before it showed a window"
      fi
      [ -n "$(screen_windows)" ] && break
      sleep 0.1
   done
   [ -n "$(screen_windows)" ] || fail "no 640x480 window appeared"
   xdotool mousemove 320 240
}

# private_tiled_home: Tiled's settings and runtime files under $WORK/home,
# so that a test neither reads nor changes anyone else's; its temporary
# directory too, where a Tiled finds one already running (and hands it the
# files it was asked to open) by a socket.
private_tiled_home() {
   export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_RUNTIME_DIR="$WORK/home/run"
   export TMPDIR="$WORK/home/tmp"
   mkdir -p "$XDG_CONFIG_HOME/mapeditor.org" "$XDG_RUNTIME_DIR" "$TMPDIR"
   chmod 700 "$XDG_RUNTIME_DIR"
}

# tiled_session FOLDER MAP [SETTINGS]: in the private home, Tiled's next
# start opens the project FOLDER/ledge.tiled-project with FOLDER/MAP open, as
# a level maker left them; SETTINGS are more lines of Tiled's settings file.
tiled_session() {
   printf '[Project]\nLastSession=%s\n%s' "$1/ledge.tiled-session" "${3:-}" \
      >"$XDG_CONFIG_HOME/mapeditor.org/tiled.conf"
   printf '{\n    "activeFile": "%s",\n    "openFiles": [ "%s" ],\n    "project": "ledge.tiled-project"\n}\n' \
      "$2" "$2" >"$1/ledge.tiled-session"
}

# tiled_preview_command PROGRAM FOLDER MAP: in the Tiled started with MAP
# (level1.tmx) open, F5 must save MAP and start PROGRAM on it in FOLDER,
# whose window shows the level and ends on Esc.
tiled_preview_command() {
   local program=$1 folder=$2 map=$3 editor window i
   editor=$(await_named 'level1\.tmx' 30) || fail "Tiled did not open the level: $(cat "$WORK/tiled.out")"
   xdotool windowfocus --sync "$editor"
   xdotool key F5
   window=$(await_named '^ledge-preview$' 10) || fail "F5 in Tiled started no preview: $(cat "$WORK/tiled.out")"
   PREVIEW_PID=$(pgrep -f -- "$program $map" | head -1) || true
   [ -n "$PREVIEW_PID" ] || fail "no $program process on the map"
   [ "$(readlink "/proc/$PREVIEW_PID/cwd")" = "$folder" ] ||
      fail "the preview runs in $(readlink "/proc/$PREVIEW_PID/cwd"), not $folder"
   grep -q 'tiledversion="1\.8' "$map" || fail "the command did not save the map first"
   xdotool windowfocus --sync "$window"
   await_picture preview >/dev/null
   hold Escape 0.2
   for i in $(seq 50); do
      kill -0 "$PREVIEW_PID" 2>/dev/null || break
      sleep 0.1
   done
   kill -0 "$PREVIEW_PID" 2>/dev/null && fail "Esc did not end the preview"
   PREVIEW_PID=""
}

# await_named PATTERN SECONDS: the id of a window whose name matches.
await_named() {
   local i id
   for i in $(seq $(($2 * 10))); do
      id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
      if [ -n "$id" ]; then
         echo "$id"
         return 0
      fi
      sleep 0.1
   done
   return 1
}

# hold KEY SECONDS: press KEY, keep it down, let it go. The game samples the
# keyboard once a tick, so a press and release in one go could be missed.
hold() {
   xdotool keydown "$1"
   sleep "$2"
   xdotool keyup "$1"
}

# quit_game: Esc, then wait for the game to end.
quit_game() {
   hold Escape 0.2
   await_exit
}

# shot NAME: a screenshot of the whole screen in $WORK/NAME.ppm, 8 bits a
# channel; prints its path.
shot() {
   import -window root -depth 8 "$WORK/$1.ppm"
   echo "$WORK/$1.ppm"
}

# differing A B: the number of pixels in which two screenshots differ.
differing() {
   local count
   count=$(compare -metric AE "$1" "$2" null: 2>&1) || true
   [[ "$count" =~ ^[0-9]+$ ]] || fail "cannot compare $1 with $2: $count"
   echo "$count"
}

# colours SHOT: the number of distinct colours in a screenshot.
colours() {
   identify -format '%k' "$1"
}

# await_picture NAME: wait until the game shows a picture, not the one flat
# colour of a screen nothing was drawn on yet; prints the screenshot's path.
await_picture() {
   local i current
   for i in $(seq 100); do
      current=$(shot "$1")
      if [ "$(colours "$current")" -gt 1 ]; then
         echo "$current"
         return 0
      fi
      sleep 0.1
   done
   fail "the game showed no picture"
}

# await_still NAME: wait until the game shows a picture that stays the same
# over three screenshots; prints the last one's path.
await_still() {
   local i previous="" current same=0
   await_picture "$1" >/dev/null
   for i in $(seq 100); do
      current=$(shot "$1")
      if [ -n "$previous" ] && [ "$(differing "$previous" "$current")" = 0 ]; then
         same=$((same + 1))
         if [ "$same" -ge 2 ]; then
            echo "$current"
            return 0
         fi
      else
         same=0
      fi
      previous="$WORK/$1.previous.ppm"
      cp "$current" "$previous"
      sleep 0.1
   done
   fail "the picture did not settle"
}

# The byte offset of the pixels in a screenshot: after the three header lines.
pixel_offset() {
   head -n 3 "$1" | wc -c
}

# pixel SHOT X Y: "r g b" of one pixel.
pixel() {
   od -An -tu1 -j $(($(pixel_offset "$1") + ($3 * 640 + $2) * 3)) -N3 "$1" | awk '{ print $1, $2, $3 }'
}

# near "r g b" "R G B": true when every channel is within 8; the screen
# converts the game's 16-bit pixels back to 8 bits a channel.
near() {
   local a=($1) b=($2) i d
   for i in 0 1 2; do
      d=$((a[i] - b[i]))
      [ "${d#-}" -le 8 ] || return 1
   done
}

# expect_pixel SHOT X Y NAME WHY: pixel (X, Y) shows the palette colour NAME.
expect_pixel() {
   local got
   got=$(pixel "$1" "$2" "$3")
   near "$got" "${!4}" || fail "pixel ($2, $3) is ($got), expected $4 (${!4}): $5"
}

# expect_not_pixel SHOT X Y NAME WHY: pixel (X, Y) does not show NAME.
expect_not_pixel() {
   local got
   got=$(pixel "$1" "$2" "$3")
   near "$got" "${!4}" && fail "pixel ($2, $3) is $4 ($got): $5"
   return 0
}

# Reads "r g b" lines and prints the indices of the first and the last line
# near colour c.
SPAN_AWK='
BEGIN { split(c, want, " ") }
function off(a, b) { return a > b ? a - b > 8 : b - a > 8 }
{
   if (!off($1, want[1]) && !off($2, want[2]) && !off($3, want[3])) {
      if (first == "") first = NR - 1
      last = NR - 1
   }
}
END { if (first != "") print first, last }
'

# span_in_row SHOT Y NAME: "first last", the columns of the first and the last
# pixel of colour NAME in row Y; nothing when the row has none.
span_in_row() {
   od -An -tu1 -v -w3 -j $(($(pixel_offset "$1") + $2 * 1920)) -N 1920 "$1" |
      awk -v c="${!3}" "$SPAN_AWK"
}

# span_in_column SHOT X NAME: "first last", the rows of the first and the last
# pixel of colour NAME in column X; nothing when the column has none.
span_in_column() {
   od -An -tu1 -v -w3 -j "$(pixel_offset "$1")" "$1" |
      awk -v x="$2" '(NR - 1) % 640 == x' | awk -v c="${!3}" "$SPAN_AWK"
}

# green_levels SHOT Y: the number of distinct green values among the pure
# green pixels of row Y.
green_levels() {
   od -An -tu1 -v -w3 -j $(($(pixel_offset "$1") + $2 * 1920)) -N 1920 "$1" |
      awk '$1 == 0 && $3 == 0 { seen[$2] = 1 } END { print length(seen) }'
}
