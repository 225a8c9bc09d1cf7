#!/usr/bin/env bash
# Sets up a Debian 12 machine for Torvanta: installs the packages it needs (with sudo when not
# root), then configures and builds it.
#
#   tools/setup.sh [release|sanitize] [BUILD_DIR]
#
# release (the default) builds optimised into build/; sanitize builds with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-release}
case "$mode" in
  release) build=${2:-$root/build}; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  sanitize) build=${2:-$root/build-sanitize}; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANTA_SANITIZE=ON) ;;
  *) echo "usage: tools/setup.sh [release|sanitize] [BUILD_DIR]" >&2; exit 2 ;;
esac

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libjpeg-dev libpng-dev
  nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-noto-color-emoji
  clang libclang-rt-14-dev python3 python3-pil
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if ((${#missing[@]})); then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 4)
cmake -S "$root" -B "$build" "${flags[@]}"
cmake --build "$build" -j"$jobs"
