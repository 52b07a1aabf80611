#!/usr/bin/env bash
# The Windows build, cross-compiled on Linux with mingw-w64:
#   tools/windows/build.sh BUILD
# BUILD is the Linux build tree, whose data/ (made by the Linux tools) goes
# into the package. Writes dist/ledge-windows-x86_64.zip: ledge/ledge.exe,
# statically linked, with ledge/data/ and ledge/README.txt.
#
# The game library is built once from the upstream source that Debian's
# source package carries, with our patch, into BUILD/windows/ and reused by
# every later run. Sources come from the machine's own Debian mirrors only,
# checked against the signed index's SHA-256.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:?usage: build.sh BUILD}" && pwd)
WINDOWS=$BUILD/windows                 # everything this script makes, but the zips
DIST=$ROOT/dist
TOOLCHAIN=$ROOT/tools/windows/mingw-w64.cmake
JOBS=$(nproc 2>/dev/null || echo 2)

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
apt_private() {
   apt-get -qq -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT/sources" \
      -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" \
      -o Debug::NoLocking=1 "$@"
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
# the signed index gives.
fetch_orig() {
   local package=$1 line uri name hash sandbox=""
   # As root, apt would hand the download to its own user, who may not
   # write into this tree.
   [ "$(id -u)" -eq 0 ] && sandbox="-o APT::Sandbox::User=root"
   prepare_apt >&2
   line=$(apt_private source --print-uris "$package" | grep "\.orig\.tar\." | head -n 1) ||
      die "$package: no upstream tarball in the source index"
   uri=$(echo "$line" | awk '{ gsub("\047", "", $1); print $1 }')
   name=$(echo "$line" | awk '{ print $2 }')
   hash=$(echo "$line" | awk '{ print $4 }')
   mkdir -p "$WINDOWS/sources"
   if [ ! -f "$WINDOWS/sources/$name" ]; then
      say "fetching $name" >&2
      /usr/lib/apt/apt-helper -qq $sandbox download-file "$uri" "$WINDOWS/sources/$name.part" "$hash" >&2 ||
         die "$name: download from $uri failed"
      mv "$WINDOWS/sources/$name.part" "$WINDOWS/sources/$name"
   fi
   echo "$WINDOWS/sources/$name"
}

# ---------------------------------------------------------------------------
# The game library: static, DirectX drivers, no add-ons, examples or tools.
# Rebuilt only when the patch changes.
# ---------------------------------------------------------------------------
ALLEGRO_PREFIX=$WINDOWS/allegro
build_allegro() {
   local stamp tarball source
   stamp=$(sha256sum "$ALLEGRO_PATCH" "$TOOLCHAIN" | sha256sum | cut -c1-16)
   if [ -f "$ALLEGRO_PREFIX/lib/liballeg.a" ] && [ "$(cat "$ALLEGRO_PREFIX/stamp" 2>/dev/null)" = "$stamp" ]; then
      return 0
   fi
   tarball=$(fetch_orig "$ALLEGRO_PACKAGE")
   source=$WINDOWS/allegro-source
   rm -rf "$source" "$ALLEGRO_PREFIX"
   mkdir -p "$source"
   tar -xzf "$tarball" -C "$source" --strip-components=1
   patch -s -d "$source" -p1 <"$ALLEGRO_PATCH" || die "$ALLEGRO_PATCH does not apply"
   say "building the game library for Windows (once)"
   cmake -S "$source" -B "$source/build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$ALLEGRO_PREFIX" -DSHARED=OFF \
      -DWANT_EXAMPLES=OFF -DWANT_TOOLS=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF \
      -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF \
      >"$WINDOWS/allegro-configure.log" 2>&1 || die "configuring the library failed: see $WINDOWS/allegro-configure.log"
   cmake --build "$source/build" -j "$JOBS" >"$WINDOWS/allegro-build.log" 2>&1 ||
      die "building the library failed: see $WINDOWS/allegro-build.log"
   cmake --install "$source/build" >/dev/null
   echo "$stamp" >"$ALLEGRO_PREFIX/stamp"
   rm -rf "$source"
}

# ---------------------------------------------------------------------------
# The game and the programs its Windows tests run.
# ---------------------------------------------------------------------------
CROSS=$WINDOWS/cross
cross_build() {
   cmake -S "$ROOT" -B "$CROSS" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
      -DLEDGE_ALLEGRO_PREFIX="$ALLEGRO_PREFIX" >"$WINDOWS/configure.log" 2>&1 ||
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

build_allegro
cross_build
package_game
