#!/usr/bin/env bash
# The recorded play-through of the built-in level, shown on the real screen by
# the replay driver: it pictures every section, and every picture is a scene
# (many colours, not a blank or single-colour screen), each unlike the last.
#    bash test_replay_sections.sh LEDGE_BINARY BUILT_DATA_DIR
set -euo pipefail

data=$2
driver=${LEDGE_BINARY_DIR:?}/tools/level/ledge-replay
replay=$(cd "$(dirname "$0")/../level" && pwd)/level1.replay
min_colours=50

fail() {
   echo "FAIL: $*" >&2
   exit 1
}

for needed in levels/level1.map levels/level0.tle levels/level0.pcx entities/tovarick/walking.set; do
   if [ ! -f "$data/$needed" ]; then
      fail "$data/$needed is missing: the build makes the data from assets/"
   fi
done
[ -x "$driver" ] || fail "no replay driver at $driver"

out=$(mktemp -d /tmp/ledge-replay-XXXXXX)
trap 'rm -rf "$out"' EXIT

timeout --kill-after=5 240 "$driver" "$data" "$replay" "$out" >"$out/driver.log" 2>&1 ||
   fail "the replay driver failed: $(cat "$out/driver.log")"

mapfile -t sections < <(sed -n 's/^# section: //p' "$replay")
[ "${#sections[@]}" -gt 0 ] || fail "the replay marks no section"

previous=""
for i in "${!sections[@]}"; do
   name=$(printf '%02d-%s' $((i + 1)) "${sections[$i]// /-}")
   shot=$out/$name.bmp
   [ -s "$shot" ] || fail "no picture of section \"${sections[$i]}\" ($name.bmp)"
   convert "$shot" "$out/$name.png" || fail "$name.bmp is not a picture"
   size=$(identify -format '%wx%h' "$out/$name.png")
   [ "$size" = 640x480 ] || fail "$name.png is $size, not the 640x480 screen"
   colours=$(identify -format '%k' "$out/$name.png")
   [ "$colours" -gt "$min_colours" ] ||
      fail "$name.png shows only $colours colours: not a scene"
   if [ -n "$previous" ]; then
      differing=$(compare -metric AE "$previous" "$out/$name.png" null: 2>&1 || true)
      [ "${differing%% *}" != 0 ] || fail "$name.png is the same picture as the section before"
   fi
   previous=$out/$name.png
   echo "ok: section \"${sections[$i]}\": $colours colours"
done
echo "${#sections[@]} sections pictured"
