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
)

# damage FILE HOW: remove the file; keep only its first 20 bytes, which cuts
# every format short of its content (and a PCX short of its header); or make
# a sprite set's header declare one frame, fewer than its animation shows.
damage() {
   case "$2" in
      missing) rm "$1" ;;
      truncated) head -c 20 "$1" >"$1.part" && mv "$1.part" "$1" ;;
      one-frame) printf '\0\0\0\0' | dd of="$1" bs=1 count=4 conv=notrunc status=none ;;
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
echo "bad data: ok"
