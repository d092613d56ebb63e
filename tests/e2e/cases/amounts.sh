# Amounts beyond the largest double: set by the harness, dumped as text, shown short on the panel and in the
# hangar, bought with, saved into the desktop store and read back exactly at the next start.
source "$(dirname "$0")/../lib.sh"

write_battle_scripts
{
    cat to_battle.txt
    cat <<'SCRIPT'
set money 1.5e400
set bossHealth 2.5e100000
set tanks.1.isOpen true
set tanks.2.isOpen true
set tanks.0.priceUpDamage 1e400
set tanks.1.priceUpCrit 3e308
set tanks.2.priceUpHealth 1.7e308
SCRIPT
    cat into_battle.txt
    cat <<'SCRIPT'
dump state
shot panel.png
hangar open
wait 1
shot hangar.png
press 324 241
frame
dump state
quit
SCRIPT
} >beyond.txt
play beyond beyond.txt --store save.db
expect beyond 1 /gameData/money == '"1.5e400"'
expect beyond 1 /gameData/bossHealth == '"2.5e100000"'
expect beyond 1 /gameData/tanks/2/priceUpHealth == 1.7e308
expect beyond 2 /gameData/tanks/0/lvlDamage == 2
expect beyond 2 /gameData/money == '"5e399"'
expect beyond 2 /gameData/tanks/0/priceUpDamage == '"1.1e400"'

# The next start reads the save back exactly.
printf 'until loaded\ndump state\n' >again.txt
play again again.txt --store save.db
expect again 1 /gameData/money == '"5e399"'
expect again 1 /gameData/bossHealth == '"2.5e100000"'
expect again 1 /gameData/tanks/0/priceUpDamage == '"1.1e400"'
expect again 1 /gameData/tanks/1/priceUpCrit == '"3e308"'

for bad in inf -inf nan 1e-400 1.5e400x; do
    printf 'until loaded\nset money %s\n' "$bad" >bad.txt
    run "bad_$bad" --headless --seed 1 --store :memory: --script bad.txt
    exits_with "bad_$bad" 2 "2: set: VALUE must be a finite number, true or false, got '$bad'"
done
