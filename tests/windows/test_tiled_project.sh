#!/usr/bin/env bash
# The Tiled project of the level maker's zip, unpacked as a level maker
# would: Debian's Tiled opens level/ledge.tiled-project with the level, and
# its F5 command saves the map and starts ledge-preview.exe of the zip's
# folder on it, in that folder. Tiled 1.8 runs commands alike on Windows and
# Linux, so a Linux preview stands in the place of ledge-preview.exe.
. "$(dirname "$0")/common.sh" "$@"

TOOLS_ZIP=$LEDGE_SOURCE_DIR/dist/ledge-tools-windows-x86_64.zip
command -v tiled >/dev/null || fail "tiled is not installed (tools/setup-deps.sh installs it)"
unzip -q "$TOOLS_ZIP" -d "$WORK" || fail "cannot unpack $TOOLS_ZIP"
TOOLS=$WORK/ledge-tools
[ -f "$TOOLS/level/ledge.tiled-project" ] || fail "the tools' zip holds no level/ledge.tiled-project"
ln -sf "$LEDGE_BINARY_DIR/tools/preview/ledge-preview" "$TOOLS/ledge-preview.exe"

# Every key of the source tree's project but the command's program and
# folder is the same in the zip's.
strip_command() { grep -v -e '"command":' -e '"workingDirectory":' "$1"; }
diff <(strip_command "$LEDGE_SOURCE_DIR/assets/ledge.tiled-project") \
   <(strip_command "$TOOLS/level/ledge.tiled-project" | tr -d '\r') >"$WORK/project.diff" ||
   fail "the zip's project differs from assets/ledge.tiled-project beyond its command: $(cat "$WORK/project.diff")"

# Tiled's settings of its own, naming the last session: this project with
# the level open.
private_tiled_home
tiled_session "$TOOLS/level" level1.tmx

tiled >"$WORK/tiled.out" 2>&1 &
GAME_PID=$!

tiled_preview_command ledge-preview.exe "$TOOLS" "$TOOLS/level/level1.tmx"
echo "the tools' Tiled project: ok"
