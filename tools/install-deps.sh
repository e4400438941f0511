#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the benchmarks need.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libjpeg62-turbo-dev libpng-dev zlib1g-dev
  lib2geom-dev libboost-dev libcairo2-dev libglib2.0-dev
  libpolyclipping-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev librsvg2-bin
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  libcgal-dev python3-skimage
  clang-14 libclang-rt-14-dev
  fonts-dejavu-core xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
