#!/usr/bin/env bash
# The level maker's Windows tools under Wine:
#    tests/windows/tools.sh LINUX_BUILD WINDOWS_BUILD
# LINUX_BUILD is the Linux build tree, with the data/ its converter made;
# WINDOWS_BUILD the cross-built tree of tools/windows/build.sh
# (BUILD/windows/cross). Wine runs in a prefix of this test's own,
# WINDOWS_BUILD/wine-tools, made on the first run, so that stopping its
# server at the end stops no other test's programs.
#   - ledge-asset.exe build of assets/ writes the Linux build's data/, byte
#     for byte;
#   - ledge-asset.exe check of data with a truncated map ends with status 1
#     and the one line the Linux converter prints;
#   - watch-check.exe: the preview's file watch sees every kind of save a
#     Windows editor makes, a file replaced by one of the same size and time
#     among them;
#   - ledge-asset.exe pack, in the unpacked tools' zip, packs its level with
#     the ledge.exe beside it: the zip holds that game and the Linux build's
#     data; a second pack replaces the zip, and a failed one leaves it.
set -euo pipefail

usage="usage: tools.sh LINUX_BUILD WINDOWS_BUILD"
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
LINUX=$(cd "${1:?$usage}" && pwd)
CROSS=$(cd "${2:?$usage}" && pwd)
ASSET=$CROSS/tools/asset/ledge-asset.exe
WATCH=$CROSS/tests/windows/watch-check.exe
WORK=$CROSS/test-tools

export WINEPREFIX=$CROSS/wine-tools WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
failures=0
fail() { echo "windows tools: FAIL: $*" >&2; failures=$((failures + 1)); }

TOOLS_ZIP=$ROOT/dist/ledge-tools-windows-x86_64.zip
[ -f "$TOOLS_ZIP" ] || { echo "windows tools: $TOOLS_ZIP: not built (make windows)" >&2; exit 1; }
for program in "$ASSET" "$WATCH" "$LINUX/tools/asset/ledge-asset"; do
   [ -x "$program" ] || { echo "windows tools: $program: not built" >&2; exit 1; }
done
[ -f "$LINUX/data/levels/level1.map" ] || { echo "windows tools: $LINUX/data: not built" >&2; exit 1; }

trap 'wineserver -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
   wineboot -i >/dev/null 2>&1
   wineserver -w
fi
rm -rf "$WORK"
mkdir -p "$WORK"

# ---------------------------------------------------------------------------
# The content build, paths given as Windows names them.
# ---------------------------------------------------------------------------
if ! wine "$ASSET" build "$(winepath -w "$ROOT/assets")" "$(winepath -w "$WORK/data")" >"$WORK/build.out" 2>&1; then
   fail "ledge-asset.exe build: $(tr -d '\r' <"$WORK/build.out")"
elif ! diff -r "$LINUX/data" "$WORK/data" >"$WORK/build.diff"; then
   fail "ledge-asset.exe build wrote other data than the Linux build: $(cat "$WORK/build.diff")"
fi

# ---------------------------------------------------------------------------
# A truncated map: the one line the Linux converter prints, and status 1.
# ---------------------------------------------------------------------------
cp -r "$LINUX/data" "$WORK/bad"
truncate -s 100 "$WORK/bad/levels/level1.map"
status=0
(cd "$WORK" && "$LINUX/tools/asset/ledge-asset" check bad) >/dev/null 2>"$WORK/linux.err" || status=$?
[ "$status" -eq 1 ] || fail "the Linux converter's check of a truncated map: status $status"
status=0
(cd "$WORK" && wine "$ASSET" check bad) >"$WORK/check.out" 2>"$WORK/check.err" || status=$?
tr -d '\r' <"$WORK/check.err" >"$WORK/windows.err"
[ "$status" -eq 1 ] || fail "ledge-asset.exe check of a truncated map: status $status, not 1"
[ "$(wc -l <"$WORK/windows.err")" -eq 1 ] ||
   fail "ledge-asset.exe check of a truncated map printed $(wc -l <"$WORK/windows.err") lines: $(cat "$WORK/windows.err")"
grep -q "^bad/levels/level1.map: " "$WORK/windows.err" ||
   fail "ledge-asset.exe check's line does not name the map: $(cat "$WORK/windows.err")"
cmp -s "$WORK/linux.err" "$WORK/windows.err" ||
   fail "ledge-asset.exe check's line is not Linux's: \"$(cat "$WORK/windows.err")\" against \"$(cat "$WORK/linux.err")\""
[ ! -s "$WORK/check.out" ] || fail "ledge-asset.exe check of a truncated map printed on stdout: $(cat "$WORK/check.out")"

# ---------------------------------------------------------------------------
# The preview's file watch, on a copy of the sources.
# ---------------------------------------------------------------------------
mkdir -p "$WORK/watch"
cp -r "$ROOT/assets" "$WORK/watch/assets"
wine "$WATCH" "$(winepath -w "$WORK/watch")" || fail "watch-check.exe: status $?"

# ---------------------------------------------------------------------------
# pack in the tools' folder, as a level maker types it there.
# ---------------------------------------------------------------------------
unzip -q "$TOOLS_ZIP" -d "$WORK/zip"
TOOLS=$WORK/zip/ledge-tools
for pass in first again; do
   if ! (cd "$TOOLS" && wine ledge-asset.exe pack 'level\level1.tmx' 'shared\level1.zip') >"$WORK/pack.out" 2>&1; then
      fail "ledge-asset.exe pack ($pass): $(tr -d '\r' <"$WORK/pack.out")"
   fi
done
tr -d '\r' <"$WORK/pack.out" | grep -i 'from .*ledge-tools.ledge\.exe)' >/dev/null ||
   fail "ledge-asset.exe pack did not take the ledge.exe beside it: $(tr -d '\r' <"$WORK/pack.out")"
rm -rf "$WORK/unpacked"
if ! unzip -q "$TOOLS/shared/level1.zip" -d "$WORK/unpacked"; then
   fail "the zip ledge-asset.exe packed does not unpack"
else
   cmp -s "$TOOLS/ledge.exe" "$WORK/unpacked/level1/ledge.exe" || fail "the packed ledge.exe is not the tools' own"
   diff -r "$LINUX/data" "$WORK/unpacked/level1/data" >"$WORK/pack.diff" ||
      fail "ledge-asset.exe pack holds other data than the Linux build: $(cat "$WORK/pack.diff")"
fi
cp "$TOOLS/shared/level1.zip" "$WORK/packed.zip"
status=0
(cd "$TOOLS" && wine ledge-asset.exe pack 'level\none.tmx' 'shared\level1.zip') >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "ledge-asset.exe pack of a missing map: status $status, not 1"
cmp -s "$WORK/packed.zip" "$TOOLS/shared/level1.zip" || fail "a failed pack changed the zip already there"
[ ! -e "$TOOLS/shared/level1.zip.part" ] || fail "a pack left level1.zip.part"

if [ "$failures" -gt 0 ]; then
   echo "windows tools: $failures of the checks failed" >&2
   exit 1
fi
echo "windows tools: ledge-asset.exe (pack among its commands) and the preview's watch work under Wine"
