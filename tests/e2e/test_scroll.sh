#!/usr/bin/env bash
# Holding the right arrow on a level wider than the screen walks the
# character right and scrolls the view after it: the tiles move left by the
# camera's distance and the background by half of it, while the character
# stays at the centre of the screen.
. "$(dirname "$0")/common.sh" "$@"

make_fixture stage
start_game "$WORK/stage"
await_window
before=$(await_still before)

hold Right 0.3
after=$(await_still after)

changed=$(differing "$before" "$after")
[ "$changed" -gt 10000 ] || fail "holding Right changed $changed pixels: the view did not scroll"

# The sign's right edge, world column 511, tells how far the camera went.
read -r _ sign_right <<<"$(span_in_row "$after" 140 SIGN)" || true
[ -n "${sign_right:-}" ] || fail "the sign in cell (15, 4) has left the screen"
camera=$((511 - sign_right))
[ "$camera" -gt 0 ] || fail "the sign did not move left: the view is at x $camera"
echo "view scrolled to x $camera"

# The camera follows the character: its body stays on columns 304 to 335.
body=$(span_in_row "$after" 210 BODY)
[ "$body" = "304 335" ] || fail "the body is on columns '$body' of row 210, expected 304 to 335"

# Ground row 8 still starts at screen row 256: the view did not move down.
expect_pixel "$after" 100 256 GROUND "top row of the ground"

# Background at half the camera's speed: screen column i shows the band of
# background column camera / 2 + i, 40 screen pixels a band. Columns close
# to a band's edge are skipped, so that the check does not depend on rounding.
checked=0
for i in $(seq 5 25 635); do
   column=$((camera / 2 + i))
   inside=$((column % 40))
   [ "$inside" -ge 4 ] && [ "$inside" -le 35 ] || continue
   if [ $(((column / 40) % 2)) = 0 ]; then band=SKY_EVEN; else band=SKY_ODD; fi
   expect_pixel "$after" "$i" 100 "$band" "background column $column with the view at x $camera"
   checked=$((checked + 1))
done
[ "$checked" -gt 10 ] || fail "too few background columns away from a band's edge"

quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS"
echo "scrolling: ok"
