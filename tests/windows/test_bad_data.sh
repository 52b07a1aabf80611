#!/usr/bin/env bash
# On Windows a data file the game cannot use ends it at start-up with status
# 1, the line "ledge: <path>: <fault>" on stderr and the same line in a
# message box, since a program started from the desktop has no console. The
# file layer refuses what is not a regular file, as on Linux: a directory, a
# device and a pipe are named as such, and nothing blocks.
. "$(dirname "$0")/common.sh" "$@"

unpack_game
good=$WORK/ledge

# The level's size, from its header (width and height, 32 bits each), and
# the bytes its three planes need.
read -r width height < <(od -An -t d4 -N 8 "$good/data/levels/level1.map")
needs=$((8 + 3 * width * height))

# Each case: a file, what is done to it, and the fault the line must give.
cases=(
   "levels/level1.map|truncated|file is 100 bytes, the ${width}x${height} map needs $needs"
   "levels/level0.tle|directory|cannot read: it is a directory, not a regular file"
   "levels/level0.pcx|device|cannot read: it is a character device, not a regular file"
   "entities/tovarick/walking.set|fifo|cannot read: it is a pipe, not a regular file"
)

for entry in "${cases[@]}"; do
   IFS='|' read -r file how fault <<<"$entry"
   rm -rf "$WORK/case"
   cp -r "$good" "$WORK/case"
   target=$WORK/case/data/$file
   case "$how" in
      truncated) head -c 100 "$target" >"$target.part" && mv "$target.part" "$target" ;;
      directory) rm "$target" && mkdir "$target" ;;
      device) rm "$target" && ln -s /dev/zero "$target" ;;
      fifo) rm "$target" && mkfifo "$target" ;;
   esac
   start_windows_game "$WORK/case"
   box=$(message_box)
   [ -n "$box" ] || { await_exit; fail "$file $how: no message box (status $GAME_STATUS)"; }
   dismiss "$box"
   await_exit
   [ "$GAME_STATUS" = 1 ] || fail "$file $how: status $GAME_STATUS, expected 1"
   expected="ledge: ./data/$file: $fault"
   got=$(tr -d '\r' <"$WORK/game.err")
   [ "$got" = "$expected" ] || fail "$file $how: stderr is '$got', expected '$expected'"
done
echo "windows bad data: ok"
