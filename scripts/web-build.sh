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

# The `web` workflow preset configures Emscripten's build (its optimiser finds Debian's shared Node modules,
# acorn among them, through the preset's NODE_PATH) and builds it.
CMAKE_BUILD_PARALLEL_LEVEL=$jobs cmake --workflow --preset web >/dev/null
node web/assemble.mjs build/web "$asset_build/assets" build/web/site
