#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need. Safe to run again:
# it asks apt only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libwebp-dev
  libsqlite3-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libfreetype-dev libharfbuzz-dev libvorbis-dev libpng-dev zlib1g-dev libimagequant-dev
  fonts-league-spartan fonts-dejavu-core python3
  xvfb xauth libgl1-mesa-dri clang-format
  clang libclang-rt-14-dev
  # the window test's desktop: a window manager that does fullscreen, keys sent to the window, its geometry
  openbox xdotool x11-utils
  emscripten nodejs chromium zip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The browser tests install their driver with npm; some Node builds carry npm, Debian's comes apart.
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
