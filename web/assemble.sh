#!/usr/bin/env bash
# Puts the static site together: the page, the compiled game and both packs of both art sets (the HD set under
# assets/hd), each pack folder with the index.json its fetch reads (every file and its size); a player fetches
# only the set the game chooses. Usage: assemble.sh WEB_BUILD_DIR ASSET_DIR OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1" assets="$2" out="$3"

rm -rf "$out"
mkdir -p "$out/assets/hd"
cp "$here/index.html" "$here/page.js" "$here/page.css" "$out/"
cp "$build/game/steelbarrage.js" "$build/game/steelbarrage.wasm" "$out/"
# The favicon is the loading screen's tank, drawn by the asset generator beside the packs.
cp "$assets/favicon.png" "$out/favicon.png"
for pack in bootstrap game hd/bootstrap hd/game; do
  cp -r "$assets/$pack" "$out/assets/$pack"
  (
    cd "$out/assets/$pack"
    first=1
    printf '['
    find . -type f ! -name index.json -printf '%P %s\n' | LC_ALL=C sort | while read -r file bytes; do
      [ $first -eq 1 ] || printf ','
      first=0
      printf '{"file":"%s","bytes":%s}' "$file" "$bytes"
    done
    printf ']\n'
  ) > "$out/assets/$pack.index.json"
  mv "$out/assets/$pack.index.json" "$out/assets/$pack/index.json"
done
