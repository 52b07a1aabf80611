#!/usr/bin/env bash
# The game runs on the content the build made from assets/: it loads every
# file, shows a full-screen picture, keeps running while the arrow keys move
# the character and ends with status 0 on Esc, having written nothing.
. "$(dirname "$0")/common.sh" "$@"

files=(levels/level1.map levels/level0.tle levels/level0.pcx
       entities/tovarick/{walking,standing,jumping,slidejmp,falling,sliding,dashing,ducking}.set)
for file in "${files[@]}"; do
   if [ ! -f "$BUILT_DATA/$file" ]; then
      fail "the build made no $BUILT_DATA/$file: nothing to run the game on"
   fi
done

mkdir "$WORK/built"
ln -s "$(realpath "$BUILT_DATA")" "$WORK/built/data"
start_game "$WORK/built"
await_window
await_picture first >/dev/null

hold Right 0.3
hold x 0.2
hold Left 0.3
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while it was played"

quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS"
[ ! -s "$WORK/game.err" ] || fail "the game wrote to stderr"
echo "built content: ok"
