#!/usr/bin/env bash
# The recorded play-through, played by the Windows build of ledge-replay
# under Wine, ends at the same tick, position, action and camera as the
# Linux build's, and every section's picture is the same, pixel for pixel:
# the logic and the drawing do not depend on the compiler or the platform.
. "$(dirname "$0")/common.sh" "$@"

REPLAY=$LEDGE_SOURCE_DIR/tests/level/level1.replay
LINUX_REPLAY=$LEDGE_BINARY_DIR/tools/level/ledge-replay
WINDOWS_REPLAY=$WINDOWS/cross/tools/level/ledge-replay.exe
[ -x "$WINDOWS_REPLAY" ] || fail "$WINDOWS_REPLAY: not built (make windows)"

mkdir -p "$WORK/linux" "$WORK/windows" "$WORK/play"
cp -r "$BUILT_DATA" "$WORK/play/data"
"$LINUX_REPLAY" "$WORK/play/data" "$REPLAY" "$WORK/linux" >"$WORK/linux.out" 2>"$WORK/linux.err" ||
   fail "the Linux ledge-replay failed: $(cat "$WORK/linux.err")"
wine "$WINDOWS_REPLAY" "$WORK/play/data" "$REPLAY" "$WORK/windows" >"$WORK/windows.out" \
   2>"$WORK/windows.err" || fail "the Windows ledge-replay failed: $(cat "$WORK/windows.err")"

linux_end=$(grep '^ended:' "$WORK/linux.out")
windows_end=$(tr -d '\r' <"$WORK/windows.out" | grep '^ended:') || fail "the Windows replay printed no end"
[ "$linux_end" = "$windows_end" ] || fail "Linux $linux_end, Windows $windows_end"

pictures=0
for picture in "$WORK"/linux/*.bmp; do
   name=$(basename "$picture")
   [ -f "$WORK/windows/$name" ] || fail "the Windows replay saved no $name"
   [ "$(differing "$picture" "$WORK/windows/$name")" = 0 ] || fail "$name differs between the builds"
   pictures=$((pictures + 1))
done
[ "$pictures" -gt 0 ] || fail "the Linux replay saved no pictures"
echo "windows replay: ok ($linux_end, $pictures section pictures alike)"
