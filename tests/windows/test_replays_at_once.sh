#!/usr/bin/env bash
# Six Windows ledge-replay at once under Wine, each taking the focus from the
# others as its window opens: every one ends on the Linux build's line with
# the Linux build's section pictures, none hangs or stops drawing while
# another window has the focus.
. "$(dirname "$0")/common.sh" "$@"

COUNT=6
REPLAY=$LEDGE_SOURCE_DIR/tests/level/level1.replay
LINUX_REPLAY=$LEDGE_BINARY_DIR/tools/level/ledge-replay
WINDOWS_REPLAY=$WINDOWS/cross/tools/level/ledge-replay.exe
[ -x "$WINDOWS_REPLAY" ] || fail "$WINDOWS_REPLAY: not built (make windows)"

mkdir -p "$WORK/linux" "$WORK/play"
cp -r "$BUILT_DATA" "$WORK/play/data"
"$LINUX_REPLAY" "$WORK/play/data" "$REPLAY" "$WORK/linux" >"$WORK/linux.out" 2>"$WORK/linux.err" ||
   fail "the Linux ledge-replay failed: $(cat "$WORK/linux.err")"
linux_end=$(grep '^ended:' "$WORK/linux.out")

wineserver -w
pids=()
for i in $(seq "$COUNT"); do
   mkdir -p "$WORK/windows$i"
   wine "$WINDOWS_REPLAY" "$WORK/play/data" "$REPLAY" "$WORK/windows$i" >"$WORK/windows$i.out" \
      2>"$WORK/windows$i.err" &
   pids+=($!)
done
for i in $(seq "$COUNT"); do
   status=0
   wait "${pids[$((i - 1))]}" || status=$?
   [ "$status" = 0 ] || fail "Windows replay $i of $COUNT ended with status $status: $(cat "$WORK/windows$i.err")"
done

for i in $(seq "$COUNT"); do
   end=$(tr -d '\r' <"$WORK/windows$i.out" | grep '^ended:') || fail "Windows replay $i printed no end"
   [ "$end" = "$linux_end" ] || fail "Windows replay $i: $end; Linux $linux_end"
   for picture in "$WORK"/linux/*.bmp; do
      name=$(basename "$picture")
      [ -f "$WORK/windows$i/$name" ] || fail "Windows replay $i saved no $name"
      [ "$(differing "$picture" "$WORK/windows$i/$name")" = 0 ] ||
         fail "Windows replay $i of $COUNT: $name differs from the Linux build's"
   done
done
echo "windows replays at once: $COUNT of $COUNT as on Linux"
