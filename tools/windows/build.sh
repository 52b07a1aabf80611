#!/usr/bin/env bash
# The Windows build, cross-compiled on Linux with mingw-w64:
#   tools/windows/build.sh BUILD
# BUILD is the Linux build tree, whose data/ (made by the Linux tools) goes
# into the package. Writes dist/ledge-windows-x86_64.zip: ledge/ledge.exe,
# statically linked, with ledge/data/ and ledge/README.txt; and the level
# maker's dist/ledge-tools-windows-x86_64.zip: ledge-asset.exe,
# ledge-preview.exe, ledge-replay.exe, ledge.exe (for ledge-asset pack),
# README.txt and the built-in level's sources with a Tiled project in level/,
# all under ledge-tools/.
#
# The game library (with our patch) and the converter's libraries (libpng,
# zstd, pugixml) are built once from the upstream source that Debian's source
# packages carry into BUILD/windows/libraries/ and reused by every later run; zlib is Debian's own
# mingw-w64 build, and the JSON library is the Linux package's header. Sources
# come from the machine's own Debian mirrors only, checked against the signed
# index's SHA-256. JOBS sets how many compilers run at once (default: one a
# processor).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:?usage: build.sh BUILD}" && pwd)
WINDOWS=$BUILD/windows                 # everything this script makes, but the zips
DIST=$ROOT/dist
TOOLCHAIN=$ROOT/tools/windows/mingw-w64.cmake
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

ALLEGRO_PACKAGE=allegro4.4
ALLEGRO_PATCH=$ROOT/tools/windows/allegro-windows.patch

say() { echo "windows: $*"; }
die() { echo "windows: $*" >&2; exit 1; }

# ---------------------------------------------------------------------------
# Sources from the package registry
# A private apt state under WINDOWS/apt, with a deb-src entry for every deb
# entry of the machine's own apt sources, so that `apt-get source` works
# without touching the system's lists.
# ---------------------------------------------------------------------------
APT=$WINDOWS/apt
APT_OPTIONS=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT/sources"
             -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache")
apt_private() {
   apt-get -qq "${APT_OPTIONS[@]}" -o Debug::NoLocking=1 "$@"
}

prepare_apt() {
   [ -f "$APT/updated" ] && return 0
   rm -rf "$APT"
   mkdir -p "$APT/sources" "$APT/lists/partial" "$APT/cache/archives/partial"
   local file
   for file in /etc/apt/sources.list.d/*.sources; do
      [ -f "$file" ] || continue
      sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$file" >"$APT/sources/$(basename "$file")"
   done
   for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$file" ] || continue
      sed -n -e 's/^deb \(.*\)$/deb-src \1/p' "$file" >"$APT/sources/$(basename "$file" .list)-src.list"
   done
   say "reading the source index of the machine's Debian mirrors"
   apt_private update || die "apt-get update of the source index failed"
   touch "$APT/updated"
}

# fetch_orig PACKAGE: the upstream tarball of a Debian source package, in
# WINDOWS/sources/; prints its path. apt-helper checks it against the hash
# the signed index gives. The newest version's is tried first, then every
# other version's the index lists: an update's archive need not hold the
# tarball it shares with the release (the security archive has none of
# libzstd's).
fetch_orig() {
   local package=$1 version line uri name hash tried=" " sandbox=""
   # As root, apt would hand the download to its own user, who may not
   # write into this tree.
   [ "$(id -u)" -eq 0 ] && sandbox="-o APT::Sandbox::User=root"
   prepare_apt >&2
   mkdir -p "$WINDOWS/sources"
   for version in "" $(apt-cache "${APT_OPTIONS[@]}" showsrc --only-source "$package" 2>/dev/null |
                        sed -n 's/^Version: //p'); do
      line=$(apt_private source --print-uris "$package${version:+=$version}" 2>/dev/null |
             grep "\.orig\.tar\.[a-z0-9]*' " | head -n 1) || continue
      uri=$(echo "$line" | awk '{ gsub("\047", "", $1); print $1 }')
      name=$(echo "$line" | awk '{ print $2 }')
      hash=$(echo "$line" | awk '{ print $4 }')
      if [ -f "$WINDOWS/sources/$name" ]; then
         echo "$WINDOWS/sources/$name"
         return 0
      fi
      case $tried in *" $uri "*) continue ;; esac
      tried="$tried$uri "
      say "fetching $name" >&2
      if /usr/lib/apt/apt-helper -qq $sandbox download-file "$uri" "$WINDOWS/sources/$name.part" "$hash" >&2; then
         mv "$WINDOWS/sources/$name.part" "$WINDOWS/sources/$name"
         echo "$WINDOWS/sources/$name"
         return 0
      fi
      rm -f "$WINDOWS/sources/$name.part"
   done
   [ "$tried" = " " ] && die "$package: no upstream tarball in the source index"
   die "$package: the upstream tarball could not be fetched from any of:$tried"
}

# ---------------------------------------------------------------------------
# The libraries: static, in one prefix. Each is rebuilt only when the way it
# is built changes (its options, its patch, the toolchain), and then alone.
# ---------------------------------------------------------------------------
LIBRARY_PREFIX=$WINDOWS/libraries
# build_library NAME PACKAGE SUBDIR PATCH [CMAKE-OPTION...]: the CMake project
# in SUBDIR of PACKAGE's upstream source, with PATCH applied unless it is "",
# installed into LIBRARY_PREFIX.
build_library() {
   local name=$1 package=$2 subdir=$3 patchfile=$4 stamp tarball source
   shift 4
   stamp=$(echo "$package $subdir $*" | cat - "$TOOLCHAIN" ${patchfile:+"$patchfile"} | sha256sum | cut -c1-16)
   [ "$(cat "$LIBRARY_PREFIX/stamps/$name" 2>/dev/null)" = "$stamp" ] && return 0
   tarball=$(fetch_orig "$package")
   source=$WINDOWS/$name-source
   rm -rf "$source" "$LIBRARY_PREFIX/stamps/$name"
   mkdir -p "$source" "$LIBRARY_PREFIX/stamps"
   tar -xf "$tarball" -C "$source" --strip-components=1
   if [ -n "$patchfile" ]; then
      patch -s -d "$source" -p1 <"$patchfile" || die "$patchfile does not apply"
   fi
   say "building $name for Windows (once)"
   cmake -S "$source/$subdir" -B "$source/build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$LIBRARY_PREFIX" \
      -DLEDGE_WINDOWS_PREFIX="$LIBRARY_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" \
      >"$WINDOWS/$name-configure.log" 2>&1 || die "configuring $name failed: see $WINDOWS/$name-configure.log"
   cmake --build "$source/build" -j "$JOBS" >"$WINDOWS/$name-build.log" 2>&1 ||
      die "building $name failed: see $WINDOWS/$name-build.log"
   cmake --install "$source/build" >/dev/null
   echo "$stamp" >"$LIBRARY_PREFIX/stamps/$name"
   rm -rf "$source"
}

# The JSON library is a header alone, the same on every platform: the Linux
# package's copy, taken again whenever it changes.
copy_json_header() {
   local stamp
   stamp=$(cat /usr/include/nlohmann/*.hpp | sha256sum | cut -c1-16)
   [ "$(cat "$LIBRARY_PREFIX/stamps/nlohmann-json" 2>/dev/null)" = "$stamp" ] && return 0
   [ -f /usr/include/nlohmann/json.hpp ] || die "/usr/include/nlohmann: no JSON library (run make deps)"
   mkdir -p "$LIBRARY_PREFIX/include" "$LIBRARY_PREFIX/stamps"
   rm -rf "$LIBRARY_PREFIX/include/nlohmann"
   cp -r /usr/include/nlohmann "$LIBRARY_PREFIX/include/"
   echo "$stamp" >"$LIBRARY_PREFIX/stamps/nlohmann-json"
}

build_libraries() {
   [ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || die "no zlib for mingw-w64 (run make deps)"
   # The game library: the DirectX drivers, no add-ons, examples or tools.
   build_library allegro "$ALLEGRO_PACKAGE" . "$ALLEGRO_PATCH" -DSHARED=OFF -DWANT_EXAMPLES=OFF \
      -DWANT_TOOLS=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF \
      -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF
   build_library libpng libpng1.6 . "" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
      -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
   build_library zstd libzstd build/cmake "" -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON \
      -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF -DZSTD_BUILD_CONTRIB=OFF
   build_library pugixml pugixml . "" -DPUGIXML_BUILD_TESTS=OFF
   copy_json_header
}

# ---------------------------------------------------------------------------
# The game, the level maker's tools and the programs the Windows tests run.
# ---------------------------------------------------------------------------
# Every program's icon is the hero's head, drawn by the Linux build's
# ledge-art; written only when it changes, so a warm build links nothing anew.
CROSS=$WINDOWS/cross
ICON=$WINDOWS/ledge.ico
draw_icon() {
   [ -x "$BUILD/tools/art/ledge-art" ] || die "$BUILD/tools/art/ledge-art: not built (run make build first)"
   "$BUILD/tools/art/ledge-art" --icon "$ICON.part" || die "ledge-art could not draw the icon"
   if cmp -s "$ICON.part" "$ICON"; then rm "$ICON.part"; else mv "$ICON.part" "$ICON"; fi
}

cross_build() {
   draw_icon
   cmake -S "$ROOT" -B "$CROSS" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
      -DLEDGE_ALLEGRO_PREFIX="$LIBRARY_PREFIX" -DLEDGE_WINDOWS_PREFIX="$LIBRARY_PREFIX" -DLEDGE_ICON="$ICON" \
      >"$WINDOWS/configure.log" 2>&1 ||
      { cat "$WINDOWS/configure.log" >&2; die "configuring the Windows build failed"; }
   cmake --build "$CROSS" -j "$JOBS"
}

# ---------------------------------------------------------------------------
# The player's zip: the game, its data and a few lines on how to play.
# ---------------------------------------------------------------------------
package_game() {
   local stage=$WINDOWS/package zip=$DIST/ledge-windows-x86_64.zip
   [ -f "$BUILD/data/levels/level1.map" ] || die "$BUILD/data: no built data (run make build first)"
   rm -rf "$stage"
   mkdir -p "$stage/ledge" "$DIST"
   cp "$CROSS/ledge.exe" "$stage/ledge/"
   cp -r "$BUILD/data" "$stage/ledge/data"
   sed 's/$/\r/' "$ROOT/tools/windows/README.txt" >"$stage/ledge/README.txt"
   rm -f "$zip"
   (cd "$stage" && zip -q -r -X "$zip" ledge)
   say "wrote $zip"
}

# ---------------------------------------------------------------------------
# The level maker's zip: the converter, the preview, the game that
# `ledge-asset pack` puts in a level's zip, the built-in level's sources with
# a Tiled project, and how to use them.
# ---------------------------------------------------------------------------
# windows_project PROJECT: the Tiled project of assets/ as the zip holds it,
# in level/ beside the sources: its command starts ledge-preview.exe from the
# zip's folder (%projectpath/..), where the source tree's starts a build
# tree's preview. Every other key (automapping rules, property types, ...)
# stays as it is, so the copy never drifts from the project it is made of.
PREVIEW_COMMAND='"command": "%projectpath/../ledge-preview.exe"'
PREVIEW_FOLDER='"workingDirectory": "%projectpath/.."'
windows_project() {
   sed -E -e "s|\"command\": *\"[^\"]*ledge-preview\"|$PREVIEW_COMMAND|" \
      -e "s|\"workingDirectory\": *\"[^\"]*\"|$PREVIEW_FOLDER|" "$1"
}

package_tools() {
   local stage=$WINDOWS/package-tools zip=$DIST/ledge-tools-windows-x86_64.zip tools project
   rm -rf "$stage"
   tools=$stage/ledge-tools
   mkdir -p "$tools" "$DIST"
   cp "$CROSS/tools/asset/ledge-asset.exe" "$CROSS/tools/preview/ledge-preview.exe" \
      "$CROSS/tools/level/ledge-replay.exe" "$CROSS/ledge.exe" "$tools/"
   # The built-in level's sources, to start a level of one's own from: all of
   # assets/ but Tiled's own session state, and the project made for Windows.
   mkdir -p "$tools/level"
   cp -r "$ROOT/assets/." "$tools/level/"
   rm -f "$tools"/level/*.tiled-session
   for project in "$ROOT"/assets/*.tiled-project; do
      windows_project "$project" >"$tools/level/$(basename "$project")"
      grep -qF "$PREVIEW_COMMAND" "$tools/level/$(basename "$project")" ||
         die "$project: no command starting ledge-preview to make the Windows one of"
   done
   sed 's/$/\r/' "$ROOT/tools/windows/README-tools.txt" >"$tools/README.txt"
   rm -f "$zip"
   (cd "$stage" && zip -q -r -X "$zip" ledge-tools)
   say "wrote $zip"
}

build_libraries
cross_build
package_game
package_tools
