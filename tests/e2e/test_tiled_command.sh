#!/usr/bin/env bash
# Debian's Tiled opens assets/ledge.tiled-project with the level, as a level
# maker left them, and its F5 command "Preview in ledge" saves the map and
# starts ledge-preview on it, which shows the level Tiled saved.
. "$(dirname "$0")/common.sh" "$@"

command -v tiled >/dev/null || fail "tiled is not installed (tools/setup-deps.sh installs it)"

# A copy of the tree as the project expects it: assets/ beside build/.
TREE="$WORK/tree"
mkdir -p "$TREE/build/tools/preview"
cp -r "${LEDGE_SOURCE_DIR:?}/assets" "$TREE/assets"
ln -s "${LEDGE_BINARY_DIR:?}/tools/preview/ledge-preview" "$TREE/build/tools/preview/ledge-preview"

# Tiled's settings of its own, naming the last session: this project with
# the level open.
private_tiled_home
tiled_session "$TREE/assets" level1.tmx

tiled >"$WORK/tiled.out" 2>&1 &
GAME_PID=$!

tiled_preview_command ledge-preview "$TREE" "$TREE/assets/level1.tmx"
echo "tiled command: ok"
