#!/usr/bin/env bash
# Install the Debian packages the build, the game and the tests need, and
# only those that are missing; with sudo when not root.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  liballegro4-dev                                 # the game library
  libgtest-dev libbenchmark-dev                   # tests and benchmarks
  libpng-dev libpugixml-dev zlib1g-dev libzstd-dev  # the content converter
  xvfb xdotool imagemagick x11-utils              # screen and end-to-end tests
  tiled                                           # the level editor, and its project with the preview command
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
