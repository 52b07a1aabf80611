#!/usr/bin/env bash
# The game starts full screen at 16 bits and its first settled frame shows
# the fixture level as composed back to front: background, back tiles, the
# character standing on the ground at the start position facing left, front
# tiles; Esc then ends it with status 0.
. "$(dirname "$0")/common.sh" "$@"

make_fixture stage
start_game "$WORK/stage"
await_window

# Full screen: an override-redirect window covering the whole 640x480 root.
xwininfo -root | grep -q -- '-geometry 640x480+0+0' || fail "the X server is not 640x480"
full=""
for id in $(screen_windows); do
   xwininfo -id "$id" | grep -q 'Override Redirect State: yes' && full=$id
done
[ -n "$full" ] || fail "no full-screen window: $(xwininfo -root -tree)"

frame=$(await_still first)

# 16 bits: the ramp through all 256 green values keeps 64 levels (6 bits of
# green); a 15-bit mode would keep 32 and a true-colour one 256.
levels=$(green_levels "$frame" 10)
[ "$levels" = 64 ] || fail "the background ramp shows $levels green levels, a 16-bit mode shows 64"

# Background: bands of 40 screen pixels (20 picture pixels doubled), the
# camera at x 0.
expect_pixel "$frame" 20 100 SKY_EVEN "first background band"
expect_pixel "$frame" 60 100 SKY_ODD "second background band"
expect_pixel "$frame" 639 100 SKY_ODD "last background band on the screen"

# The camera is held at the map's bottom: the player's feet at y 255 would put
# the view at y 15, clamped to 0 on this 15-row map, so ground row 8 starts at
# screen row 256.
expect_pixel "$frame" 100 255 SKY_EVEN "sky just above the ground"
expect_pixel "$frame" 100 256 GROUND "top row of the ground"
expect_pixel "$frame" 0 479 GROUND "bottom-left corner"
expect_pixel "$frame" 639 479 GROUND "bottom-right corner"
expect_pixel "$frame" 480 128 SIGN "top-left pixel of the sign in cell (15, 4)"
expect_pixel "$frame" 511 159 SIGN "bottom-right pixel of the sign"
expect_pixel "$frame" 512 159 SKY_EVEN "right of the sign"

# The character fell from (320, 240) onto the ground: its 32x64 body covers
# columns 304 to 335 and rows 192 to 255.
expect_pixel "$frame" 304 192 BODY "top-left of the body"
expect_pixel "$frame" 335 223 BODY "right edge of the body"
expect_pixel "$frame" 312 255 BODY "feet on the last row above the ground"
expect_pixel "$frame" 312 191 SKY_ODD "above the head"
expect_pixel "$frame" 336 210 SKY_EVEN "right of the body"

# Facing left: the stored frame faces right, so its nose is drawn mirrored,
# left of the head.
expect_pixel "$frame" 296 196 NOSE "nose of a character facing left"
expect_pixel "$frame" 303 203 NOSE "nose of a character facing left"
expect_not_pixel "$frame" 340 199 NOSE "no nose right of the head when facing left"

# Layers: the back tile in cell (9, 6) lies under the character and its
# nose; the front tile in cell (10, 7) covers the lower right of the body.
expect_pixel "$frame" 288 192 BACK "back tile left of the character"
expect_pixel "$frame" 300 210 BACK "back tile below the nose"
expect_pixel "$frame" 310 200 BODY "body over the back tile"
expect_pixel "$frame" 319 223 BODY "body over the back tile's last pixel"
expect_pixel "$frame" 320 224 FRONT "front tile over the body"
expect_pixel "$frame" 335 255 FRONT "front tile over the body's last pixel"
expect_pixel "$frame" 319 240 BODY "body left of the front tile"
expect_pixel "$frame" 320 223 BODY "body above the front tile"
expect_pixel "$frame" 351 255 FRONT "front tile beyond the body"

quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS, expected 0"
[ ! -s "$WORK/game.err" ] || fail "the game wrote to stderr"
[ -z "$(screen_windows)" ] || fail "the game's window is still there"
echo "first frame and quit: ok"
