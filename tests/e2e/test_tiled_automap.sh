#!/usr/bin/env bash
# Debian's Tiled runs the Automapping rules that ship with the assets:
#   - Map > AutoMap (Ctrl+M) over the built-in level with its collision
#     layer turned inside out (solid wherever it was passable, the empty
#     cells among them, and passable under all its ground), then a save,
#     gives back the level's own collision: tmx2map of the saved map is the
#     built level1.map, byte for byte;
#   - with "AutoMap While Drawing", strokes in back of a map outside
#     assets/, where only the project names the rules, change the collision
#     under what they paint and nowhere else: decoration painted over solid
#     cells clears them, stone painted over passable ones sets them, and the
#     eraser over stone clears them.
# Tiled is driven by keys, and by a script extension of the test's own that
# readies each stroke (layer, tool, brush, view); the pointer paints it.
. "$(dirname "$0")/common.sh" "$@"

command -v tiled >/dev/null || fail "tiled is not installed (tools/setup-deps.sh installs it)"
ASSET=${LEDGE_BINARY_DIR:?}/tools/asset/ledge-asset

TREE="$WORK/tree"
mkdir -p "$TREE/levels"
cp -r "${LEDGE_SOURCE_DIR:?}/assets" "$TREE/assets"

# The built-in level, its collision GIDs swapped: 0 (passable) and 258
# (collision tile 1, solid), the only two it holds.
awk '/<layer .*name="collision"/ { inside = 1 }
     inside && /^[0-9,]+$/ { n = split($0, cells, ","); line = ""
        for (i = 1; i <= n; i++) {
           if (cells[i] == "0") cells[i] = "258"; else if (cells[i] == "258") cells[i] = "0"
           line = line cells[i] (i < n ? "," : "") }
        $0 = line }
     /<\/data>/ { inside = 0 }
     { print }' "$TREE/assets/level1.tmx" >"$TREE/assets/inverted.tmx"
cmp -s "$TREE/assets/level1.tmx" "$TREE/assets/inverted.tmx" && fail "the collision was not turned"
"$ASSET" tmx2map "$TREE/assets/inverted.tmx" "$WORK/inverted.map" >/dev/null ||
   fail "the turned level does not convert"

# stroke_map: a map of three stretches of 30 x 20 cells: decoration is
# painted over the first (back empty, collision solid), stone over the
# second (both empty), the third (stone over solid) is erased.
STONE=41      # GID of tile 40, inner stone: solid
FLOWERS=82    # GID of tile 81, flowers: decoration
SOLID=258     # GID of collision tile 1
stroke_map() {
   local layer row id=0
   printf '<?xml version="1.0" encoding="UTF-8"?>\n'
   printf '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="90" height="20" tilewidth="16" tileheight="16" infinite="0" nextlayerid="4" nextobjectid="1">\n'
   printf ' <tileset firstgid="1" source="../assets/tiles.tsx"/>\n <tileset firstgid="257" source="../assets/collision.tsx"/>\n'
   for layer in back collision front; do
      id=$((id + 1))
      printf ' <layer id="%d" name="%s" width="90" height="20">\n  <data encoding="csv">\n' "$id" "$layer"
      for row in $(seq 0 19); do
         awk -v layer="$layer" -v last="$([ "$row" = 19 ] && echo 1)" -v stone=$STONE -v solid=$SOLID 'BEGIN {
            for (col = 0; col < 90; col++) {
               v = 0
               if (layer == "back" && col >= 60) v = stone
               if (layer == "collision" && (col < 30 || col >= 60)) v = solid
               printf "%d%s", v, (col < 89 || !last) ? "," : ""
            }
            print "" }'
      done
      printf '</data>\n </layer>\n'
   done
   printf '</map>\n'
}
stroke_map >"$TREE/levels/stroke.tmx"
"$ASSET" tmx2map "$TREE/levels/stroke.tmx" "$WORK/stroke.map" >/dev/null || fail "the stroke map does not convert"

# Tiled's settings of its own: the last session has the project and the
# turned level open, AutoMap While Drawing is on, and one extension: the
# actions Ctrl+Alt+1, 2 and 3 ready strokes 1 to 3 in stroke.tmx, each
# writing $WORK/ready-N when done.
private_tiled_home
mkdir -p "$XDG_CONFIG_HOME/tiled/extensions"
tiled_session "$TREE/assets" inverted.tmx $'\n[Automapping]\nWhileDrawing=true\n'
cat >"$XDG_CONFIG_HOME/tiled/extensions/strokes.js" <<SCRIPT
// Stroke n: the tool and brush it paints with, and the cell the view is
// centred on, in the middle of its stretch.
var strokes = [
   { tool: "StampTool", tile: $((FLOWERS - 1)), x: 15 },
   { tool: "StampTool", tile: $((STONE - 1)), x: 45 },
   { tool: "EraserTool", tile: -1, x: 75 }
];
var actions = [];
strokes.forEach(function (stroke, n) {
   var action = tiled.registerAction("LedgeStroke" + (n + 1), function () {
      var map = tiled.open("$TREE/levels/stroke.tmx");
      tiled.activeAsset = map;
      map.currentLayer = map.layers[0];
      if (stroke.tile >= 0) {
         var brush = new TileMap();
         brush.setSize(1, 1);
         brush.tileWidth = 16;
         brush.tileHeight = 16;
         var layer = new TileLayer();
         layer.width = 1;
         layer.height = 1;
         brush.addLayer(layer);
         var edit = layer.edit();
         edit.setTile(0, 0, map.tilesets[0].tile(stroke.tile));
         edit.apply();
         tiled.mapEditor.currentBrush = brush;
      }
      tiled.trigger(stroke.tool);
      var view = tiled.mapEditor.currentMapView;
      view.scale = 4;
      view.centerOn(stroke.x * 16 + 8, 10 * 16 + 8);
      var ready = new TextFile("$WORK/ready-" + (n + 1), TextFile.WriteOnly);
      ready.write("ready");
      ready.commit();
   });
   action.text = "Ready stroke " + (n + 1);
   action.shortcut = "Ctrl+Alt+" + (n + 1);
   actions.push({ action: "LedgeStroke" + (n + 1) });
});
tiled.extendMenu("Edit", actions);
SCRIPT

tiled --new-instance >"$WORK/tiled.out" 2>&1 &
GAME_PID=$!

# await_file PATH SECONDS: wait until the file exists.
await_file() {
   local i
   for i in $(seq $(($2 * 10))); do
      [ -e "$1" ] && return 0
      sleep 0.1
   done
   return 1
}

# save_and_await MAP WHAT: Ctrl+S, then wait until MAP differs from what it
# held before; a save of a map nothing changed writes nothing.
save_and_await() {
   local i
   cp "$1" "$WORK/before.tmx"
   xdotool key ctrl+s
   for i in $(seq 200); do
      cmp -s "$1" "$WORK/before.tmx" || return 0
      sleep 0.1
   done
   fail "$2 changed nothing in $(basename "$1"): $(cat "$WORK/tiled.out")"
}

editor=$(await_named 'inverted\.tmx' 30) || fail "Tiled did not open the level: $(cat "$WORK/tiled.out")"
xdotool windowsize --sync "$editor" 640 480 windowmove --sync "$editor" 0 0
xdotool mousemove 320 240
xdotool windowfocus --sync "$editor"

xdotool key ctrl+m
save_and_await "$TREE/assets/inverted.tmx" "Map > AutoMap"
"$ASSET" tmx2map "$TREE/assets/inverted.tmx" "$WORK/automapped.map" >/dev/null ||
   fail "the automapped level does not convert"
cmp -s "$WORK/automapped.map" "$BUILT_DATA/levels/level1.map" ||
   fail "AutoMap did not give the level its own collision back"

for n in 1 2 3; do
   xdotool key "ctrl+alt+$n"
   await_file "$WORK/ready-$n" 10 || fail "stroke $n was not readied: $(cat "$WORK/tiled.out")"
   xdotool mousemove 320 260 click 1
   save_and_await "$TREE/levels/stroke.tmx" "stroke $n"
done

# The saved cells: "col back collision" a line.
awk '/<layer .*name="back"/ { layer = "back" } /<layer .*name="collision"/ { layer = "collision" }
     /<layer .*name="front"/ { layer = "" }
     layer != "" && /^[0-9,]+,?$/ { n = split($0, cells, ",")
        for (i = 1; i <= n; i++) if (cells[i] != "") { cell[layer, count[layer]++] = cells[i] } }
     END { for (i = 0; i < count["back"]; i++) print i % 90, cell["back", i], cell["collision", i] }' \
   "$TREE/levels/stroke.tmx" >"$WORK/cells.txt"
[ "$(wc -l <"$WORK/cells.txt")" = 1800 ] || fail "the saved stroke map does not hold 1800 cells"
# verdict: per stretch, the painted cells that follow the rules, those that
# do not, and the unpainted cells that kept their collision or lost it.
verdict=$(awk -v stone=$STONE -v flowers=$FLOWERS -v solid=$SOLID '
   { s = int($1 / 30)
     if (s == 0) { painted = $2 != 0; good = $2 == flowers && $3 == 0; kept = $3 == solid }
     if (s == 1) { painted = $2 != 0; good = $2 == stone && $3 == solid; kept = $3 == 0 }
     if (s == 2) { painted = $2 != stone; good = $2 == 0 && $3 == 0; kept = $3 == solid }
     if (painted) { if (good) ok[s]++; else bad[s]++ } else if (!kept) changed[s]++ }
   END { for (s = 0; s < 3; s++) printf "%d:%d:%d ", ok[s], bad[s], changed[s] }' "$WORK/cells.txt")
read -r -a stretches <<<"$verdict"
for s in 0 1 2; do
   IFS=: read -r ok bad changed <<<"${stretches[$s]}"
   [ "$bad" = 0 ] || fail "stroke $((s + 1)): $bad painted cells whose collision does not follow the rules ($verdict)"
   [ "$ok" -ge 1 ] || fail "stroke $((s + 1)) painted nothing in its stretch ($verdict)"
   [ "$changed" = 0 ] || fail "stroke $((s + 1)): $changed cells it did not paint changed their collision ($verdict)"
done
echo "tiled automap: ok"
