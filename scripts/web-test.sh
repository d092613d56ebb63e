#!/usr/bin/env bash
# The browser tests: the site built over the debug build's packs, then the tests in Debian's Chromium, driven
# headless by playwright-core (pinned, installed into web/tests/node_modules). Needs the debug build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-build.sh build/debug
(cd web/tests && npm ci --no-audit --no-fund --silent)
SB_DESKTOP_GAME="$(pwd)/build/debug/game/steelbarrage" SB_WEB_ASSETS="$(pwd)/build/debug/assets" \
  node --test web/tests/
