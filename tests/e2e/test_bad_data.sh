#!/usr/bin/env bash
# A missing or damaged data file ends the game at start-up with status 1 and
# one line on stderr, "ledge: <path>: <fault>", naming that file; no window
# is left behind.
. "$(dirname "$0")/common.sh" "$@"

make_fixture stage

# Each case: a file of the fixture, and what is done to it. The sprite sets
# chosen are the first and the last that the game loads.
cases=(
   "levels/level1.map missing"
   "levels/level0.tle missing"
   "levels/level0.pcx missing"
   "entities/tovarick/ducking.set missing"
   "levels/level1.map truncated"
   "levels/level0.tle truncated"
   "levels/level0.pcx truncated"
   "entities/tovarick/walking.set truncated"
   "entities/tovarick/standing.set one-frame"
   "levels/level1.map fifo"
   "levels/level0.tle dev-zero"
   "entities/tovarick/jumping.set directory"
   "levels/level0.pcx header-only"
   "levels/level1.map huge-size"
   "levels/level0.tle far-longer"
   "levels/level1.map far-longer"
   "entities/tovarick/dashing.set far-longer"
)

# damage FILE HOW: remove the file; keep only its first 20 bytes, which cuts
# every format short of its content (and a PCX short of its header); make a
# sprite set's header declare one frame, fewer than its animation shows; put
# a FIFO with no writer, a link to /dev/zero or a directory in its place;
# keep only a PCX's header; give a map the largest size its header holds; or
# make the file 3 GiB long, a hole after its own bytes.
damage() {
   case "$2" in
      missing) rm "$1" ;;
      truncated) head -c 20 "$1" >"$1.part" && mv "$1.part" "$1" ;;
      one-frame) printf '\0\0\0\0' | dd of="$1" bs=1 count=4 conv=notrunc status=none ;;
      fifo) rm "$1" && mkfifo "$1" ;;
      dev-zero) rm "$1" && ln -s /dev/zero "$1" ;;
      directory) rm "$1" && mkdir "$1" ;;
      header-only) head -c 128 "$1" >"$1.part" && mv "$1.part" "$1" ;;
      huge-size) printf '\377\377\377\177\377\377\377\177' | dd of="$1" bs=1 count=8 conv=notrunc status=none ;;
      far-longer) truncate -s 3G "$1" ;;
   esac
}

for entry in "${cases[@]}"; do
   read -r file how <<<"$entry"
   dir="$WORK/case"
   rm -rf "$dir"
   cp -r "$WORK/stage" "$dir"
   damage "$dir/data/$file" "$how"

   start_game "$dir"
   await_exit
   [ "$GAME_STATUS" = 1 ] || fail "$file $how: status $GAME_STATUS, expected 1"
   lines=$(wc -l <"$WORK/game.err")
   [ "$lines" = 1 ] || fail "$file $how: $lines lines on stderr, expected 1"
   pattern="^ledge: \./data/${file//./\\.}: .+"
   grep -Eq "$pattern" "$WORK/game.err" ||
      fail "$file $how: stderr does not name the file: $(cat "$WORK/game.err")"
   [ -z "$(screen_windows)" ] || fail "$file $how: a window is left on the screen"
   echo "$file $how: $(cat "$WORK/game.err")"
done
# expect_line WHAT PATTERN: the game ended with status 1, one line on stderr
# matching PATTERN, and no window.
expect_line() {
   await_exit
   [ "$GAME_STATUS" = 1 ] || fail "$1: status $GAME_STATUS, expected 1"
   [ "$(wc -l <"$WORK/game.err")" = 1 ] || fail "$1: not one line on stderr"
   grep -Eq "$2" "$WORK/game.err" || fail "$1: stderr says: $(cat "$WORK/game.err")"
   [ -z "$(screen_windows)" ] || fail "$1: a window is left on the screen"
   echo "$1: $(cat "$WORK/game.err")"
}

# Started from a directory without data/: the line names the first file and
# says where the game looks for it and how the installed game starts.
mkdir -p "$WORK/elsewhere"
start_game "$WORK/elsewhere"
expect_line "no data directory" \
   "^ledge: \./data/levels/level0\.pcx: cannot open: there is no \./data/ in $WORK/elsewhere; .*reads its data from \./data/ in the directory it is started from.*bin/ledge starts it from the right place"

# No X display, or one that cannot be opened: the line says which.
(cd "$WORK/stage" && exec env -u DISPLAY "$LEDGE" >"$WORK/game.out" 2>"$WORK/game.err") &
GAME_PID=$!
expect_line "no DISPLAY" "^ledge: cannot initialise the game library: no X display to draw on: DISPLAY is not set$"
(cd "$WORK/stage" && DISPLAY=:4095 exec "$LEDGE" >"$WORK/game.out" 2>"$WORK/game.err") &
GAME_PID=$!
expect_line "unreachable DISPLAY" "^ledge: cannot initialise the game library: cannot open the X display \":4095\""
echo "bad data: ok"
