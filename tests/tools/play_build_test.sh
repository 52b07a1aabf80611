#!/bin/sh
# make play builds the game, the converter its data needs and the data, and
# nothing else: no test, benchmark, fuzz target or other tool. Its build
# command is taken from the Makefile and run as a dry run (-n -k) in a
# freshly configured tree, which lists every compile it would do.
#    play_build_test.sh SOURCE_DIR WORK_DIR
set -eu
source=$1
tree=$2/tree
rm -rf "$2"
mkdir -p "$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

recipe=$(make -s -n -C "$source" play BUILD="$tree")
targets=$(echo "$recipe" | sed -n 's/^cmake --build .* --target //p')
[ -n "$targets" ] || fail "make play runs no cmake --build --target: $recipe"
echo "$recipe" | grep -qx "cd $tree && ./ledge" || fail "make play does not start the game from the build tree: $recipe"

cmake -S "$source" -B "$tree" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck disable=SC2086
cmake --build "$tree" --target $targets -- -n -k >"$2/dry-run" 2>&1 || true
sed -n "s|.* -c $source/||p" "$2/dry-run" | sort -u >"$2/compiled"

grep -qx "src/main.cpp" "$2/compiled" || fail "make play does not compile the game"
grep -qx "tools/asset/main.cpp" "$2/compiled" || fail "make play does not compile the converter"
# The target whose rule writes the game's data from assets/.
maker=$(grep -l "ledge-asset build $source/assets $tree/data" "$tree"/tools/*/CMakeFiles/*.dir/build.make |
        grep -v '/ledge-asset\.dir/' | head -n 1)
data=$(basename "$(dirname "$maker")" .dir)
case " $targets " in
   *" $data "*) ;;
   *) fail "make play does not build the data (target ${data:-none found}): --target $targets" ;;
esac
others=$(grep -Ev '^(src|tools/asset|tools/reach)/|^tools/level/replay_file\.cpp$' "$2/compiled" || true)
[ -z "$others" ] || fail "make play compiles more than the game and the converter: $(echo $others)"
echo "make play compiles $(wc -l <"$2/compiled") sources"
