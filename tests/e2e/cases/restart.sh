# `restart` ends the run without writing and starts again from the first step against the same file store,
# which brings back every saved field.
source "$(dirname "$0")/../lib.sh"

"$CHECK" make-save save.db saved.json || fail "make-save"
cat >restart.txt <<'SCRIPT'
until loaded
dump state
set money 5
set tanks.0.damage 99
set isTutorComplete false
wait 1
dump state
restart
dump state
until loaded
dump state
SCRIPT
play restart restart.txt --store save.db

expect restart 1 /gameData == file:saved.json
expect restart 2 /gameData/money == 5
expect restart 2 /gameData/tanks/0/damage == 99
expect restart 3 /frame == 0
expect restart 3 /time == 0
expect restart 3 /screen == null
expect restart 4 /screen == '"PreloaderScreen"'
expect restart 4 /gameData == file:saved.json
expect restart 4 /saves == 0
