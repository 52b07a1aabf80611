#!/usr/bin/env bash
# Fuzz every target for a while, then soak the game step.
#
#   fuzz/run.sh BUILD SECONDS JOBS
#
# BUILD is the fuzz build (its fuzz/ holds the targets, its data/ the built
# content). Each target starts from seeds made afresh from assets/, the
# built data, the Tiled examples beside the repository (when present) and
# its regression inputs, and keeps what it learns in BUILD/fuzz-corpus/.
# At most JOBS targets run at once. Any crash, leak, timeout or running out
# of memory fails the run; the input is left in BUILD/fuzz-found/<target>/.
# The soak's seed is SOAK_SEED when set, else a new one each run.
set -euo pipefail

build=$(cd "$1" && pwd)
seconds=$2
jobs=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# The targets, one a <name>_fuzz.cpp, as the build makes them.
mapfile -t targets < <(cd "$source_dir/fuzz" && ls -- *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
peers=$source_dir/../shared/peers/tiled
data=$build/data

# Copies the files given into a target's seed directory; missing ones are
# skipped, and so are those over 256 KiB (the deepest nesting, say), which
# would make every mutation that long; the regression runs still take them.
seed() {
  local target=$1; shift
  local file
  for file in "$@"; do
    [ -f "$file" ] && [ "$(stat -c %s "$file")" -le 262144 ] && cp "$file" "$build/fuzz-seeds/$target/"
  done
  return 0
}

# Copies the files given into a target's seed directory after a first byte,
# as a target whose first byte chooses the file's kind takes them.
seed_after() {
  local target=$1 first=$2; shift 2
  local file
  for file in "$@"; do
    [ -f "$file" ] || continue
    { printf '%s' "$first"; cat "$file"; } > "$build/fuzz-seeds/$target/$first-$(basename "$file")"
  done
  return 0
}

# The built-in sources as one input of the preview's target: its map and
# tilesets, each after the line that names it.
seed_sources() {
  local name
  for name in level1.tmx tiles.tsx collision.tsx; do
    printf -- '--- %s\n' "$name"
    cat "$source_dir/assets/$name"
    printf '\n'
  done > "$build/fuzz-seeds/preview/built-in-sources"
}

# Each <data> element's text of the TMX files, with a first byte that sets
# the unpacking limit, as seeds of the layer-data target.
seed_layer_data() {
  local tmx n=0
  for tmx in "$@"; do
    [ -f "$tmx" ] || continue
    awk 'BEGIN { RS = "</data>" } /<data/ { sub(/.*<data[^>]*>/, ""); print > (FILENAME "." NR ".txt") }' "$tmx" 2>/dev/null || true
    for part in "$tmx".*.txt; do
      [ -f "$part" ] || continue
      n=$((n + 1))
      { printf '\377'; cat "$part"; } > "$build/fuzz-seeds/layerdata/$n"
      rm -f "$part"
    done
  done
}

make_seeds() {
  rm -rf "$build/fuzz-seeds"
  local target
  for target in "${targets[@]}"; do
    mkdir -p "$build/fuzz-seeds/$target" "$build/fuzz-corpus/$target" "$build/fuzz-found/$target"
    seed "$target" "$source_dir"/fuzz/regressions/"$target"/*
  done
  seed map "$data"/levels/*.map
  seed tileset "$data"/levels/*.tle
  seed spriteset "$data"/entities/*/*.set
  seed pcx "$data"/levels/*.pcx
  seed tmx "$source_dir"/assets/*.tmx "$peers"/*.tmx
  seed marks "$source_dir"/assets/*.tmx "$peers"/*.tmx "$source_dir"/fuzz/regressions/json/*
  seed_after tsx 0 "$source_dir"/assets/*.tsx "$peers"/*.tsx
  seed_sources
  seed png "$source_dir"/assets/*.png "$source_dir"/assets/*/*.png
  seed replay "$source_dir"/tests/level/*.replay
  local tmp; tmp=$(mktemp -d)
  cp "$source_dir"/assets/*.tmx "$tmp"/ 2>/dev/null || true
  cp "$peers"/*.tmx "$tmp"/ 2>/dev/null || true
  seed_layer_data "$tmp"/*.tmx
  rm -rf "$tmp"
}

# Runs one target for the budget; its log goes to BUILD/fuzz-logs/<target>.log.
fuzz_one() {
  local target=$1
  local log=$build/fuzz-logs/$target.log
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -error_exitcode=77 -timeout_exitcode=78 -print_final_stats=1 \
       -artifact_prefix="$build/fuzz-found/$target/" \
       "$build/fuzz-corpus/$target" "$build/fuzz-seeds/$target" > "$log" 2>&1; then
    echo "fuzz $target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1)"
  else
    echo "fuzz $target: FAILED, see $log and $build/fuzz-found/$target/"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz check failed)' "$log" | head -5 || true
    return 1
  fi
}

make_seeds
mkdir -p "$build/fuzz-logs"
failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

# A fresh seed each run, printed, so that a run that fails can be repeated
# with ledge-soak MAP 1000000 SEED.
if ! "$build/fuzz/ledge-soak" "$data/levels/level1.map" 1000000 "${SOAK_SEED:-$RANDOM}"; then
  failed=1
fi
[ "$failed" -eq 0 ] && echo "make fuzz: nothing found" || echo "make fuzz: faults found" >&2
exit "$failed"
