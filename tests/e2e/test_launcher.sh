#!/usr/bin/env bash
# The installed launcher plays a folder: `ledge DIR`, DIR named relative to
# where it is typed, starts the game on DIR/data/ (here the fixture level,
# not the installed one): the fixture's sign and ground show where they lie
# in its first settled frame, and Esc ends it with status 0.
. "$(dirname "$0")/common.sh" "$@"

cmake --install "$LEDGE_BINARY_DIR" --prefix "$WORK/prefix" >"$WORK/install.out" ||
   fail "cmake --install failed: $(cat "$WORK/install.out")"
make_fixture stage
(cd "$WORK" && exec "$WORK/prefix/bin/ledge" stage >"$WORK/game.out" 2>"$WORK/game.err") &
GAME_PID=$!
await_window
frame=$(await_still first)
expect_pixel "$frame" 480 128 SIGN "top-left pixel of the fixture's sign in cell (15, 4)"
expect_pixel "$frame" 511 159 SIGN "bottom-right pixel of the sign"
expect_pixel "$frame" 100 256 GROUND "top row of the fixture's ground"
expect_pixel "$frame" 304 192 BODY "top-left of the body standing on it"
quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS, expected 0"
[ ! -s "$WORK/game.err" ] || fail "the game wrote to stderr"
echo "ledge DIR: ok (the fixture level from $WORK/stage)"
