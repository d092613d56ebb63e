#!/usr/bin/env bash
# Builds the browser version into build/web/site: the game compiled by Debian's Emscripten (one optimised
# configuration, no SDL), the page and both packs. The packs come from a native build's asset generator:
# ASSET_BUILD (default build/release) is configured and its packs generated if need be.
# Usage: bash scripts/web-build.sh [ASSET_BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
asset_build=${1:-build/release}
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6

if [ ! -f "$asset_build/build.ninja" ]; then
  cmake --preset "$(basename "$asset_build")" >/dev/null
fi
cmake --build "$asset_build" --target sb_assets -j "$jobs"

# Emscripten's optimiser needs Debian's shared Node modules (acorn).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -f build/web/build.ninja ]; then
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSB_WERROR=ON \
    -DSB_BUILD_TESTS=OFF -DSB_BUILD_BENCH=OFF >/dev/null
fi
cmake --build build/web -j "$jobs"
node web/assemble.mjs build/web "$asset_build/assets" build/web/site
