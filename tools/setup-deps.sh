#!/usr/bin/env bash
# Install the Debian packages the build, the game and the tests need, and
# only those that are missing; with sudo when not root.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  liballegro4-dev                                 # the game library
  libgtest-dev libbenchmark-dev                   # tests and benchmarks
  libsdl2-dev                                     # the benchmarks' software-surface comparison
  libpng-dev libpugixml-dev zlib1g-dev libzstd-dev  # the content converter
  nlohmann-json3-dev                              # the converter's JSON maps and tilesets
  tiled                                           # the level editor: its exports in the converter's tests, its project's preview command
  xvfb xdotool imagemagick x11-utils              # screen and end-to-end tests
  clang libclang-rt-14-dev                        # fuzz targets: libFuzzer and the sanitizers
  mingw-w64 patch zip unzip                       # the Windows build, cross-compiled
  libz-mingw-w64-dev                              # zlib for the Windows converter
  wine wine64                                     # its tests, under Wine
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
