#!/usr/bin/env bash
# The pictures of the README: the recorded play-through shown by ledge-replay
# on a private X server, one picture a section, and ledge-preview on a copy
# of assets/ once its clear check has told its verdict, saved as PNG files
# in docs/screenshots/ under the names the README uses.
#    tools/level/screenshots.sh BUILD
# BUILD is a build directory whose data/ the build has made from assets/.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: screenshots.sh BUILD" >&2; exit 2; }
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
xvfb=$top/tests/e2e/xvfb.sh

# Section pictures of ledge-replay and the README's names for them.
shots=(
   01-walking-and-short-hops:meadow-hops
   02-full-jump:full-jump
   03-wall-jump-shaft:wall-jump-shaft
   04-wall-slide:wall-slide
   05-dash-jump-gap:dash-jump
   06-duck:hideout
   07-chimney:chimney
   08-dash-jump-chasm:dash-jump-chasm
   09-high-platform:high-platform
   10-wall-slide-nook:wall-slide-nook
   11-ground-dash-pit:ground-dash-pit
   12-goal:goal
)

work=$(mktemp -d /tmp/ledge-shots-XXXXXX)
preview=""   # the running preview, or empty
trap '[ -z "$preview" ] || kill "$preview" 2>/dev/null; "$xvfb" stop "$work/x"; rm -rf "$work"' EXIT
"$xvfb" start "$work/x"
"$xvfb" run "$work/x" "$build/tools/level/ledge-replay" "$build/data" \
   "$top/tests/level/level1.replay" "$work" >/dev/null

for shot in "${shots[@]}"; do
   bmp=$work/${shot%%:*}.bmp png=$top/docs/screenshots/${shot##*:}.png
   [ -s "$bmp" ] || { echo "screenshots.sh: ledge-replay made no $bmp" >&2; exit 1; }
   convert "$bmp" -strip "$png"
   echo "$png"
done

# The preview at the start of the built-in level, its clear check's line
# showing the verdict; the shot is taken a moment after the verdict is
# printed, when the frames show it.
cp -r "$top/assets" "$work/assets"
"$xvfb" run "$work/x" "$build/tools/preview/ledge-preview" "$work/assets/level1.tmx" >"$work/preview.out" 2>&1 &
preview=$!
until grep -q '^ledge-preview: can be finished: ' "$work/preview.out"; do
   kill -0 "$preview" 2>/dev/null || { echo "screenshots.sh: the preview ended: $(cat "$work/preview.out")" >&2; exit 1; }
   sleep 0.2
done
sleep 0.5
png=$top/docs/screenshots/preview-clear-check.png
"$xvfb" run "$work/x" import -window root -depth 8 "$work/preview.png"
kill "$preview"
wait "$preview" || true
preview=""
convert "$work/preview.png" -strip "$png"
echo "$png"
