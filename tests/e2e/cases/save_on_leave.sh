# Leaving saves: a tank, an upgrade and the tutorial's flag bought or set in a battle, then `quit` (the window
# closed), are there at the next start; the lines after `quit` do not run. `focus off` saves once per leave.
# A `quit` on the loading screen writes nothing, so a new game stays a new game.
source "$(dirname "$0")/../lib.sh"

write_battle_scripts
{
    cat to_battle.txt
    echo "set money 20000"
    cat into_battle.txt
    cat <<'SCRIPT'
hangar open
frame
tap tank2.buy
frame
tap tank1.damage
frame
hangar close
frame
dump state
quit
dump state
SCRIPT
} >leave.txt
play leave leave.txt --store save.db
[[ $(wc -l <leave.out) == 1 ]] || fail "lines after quit ran: $(cat leave.out)"
expect leave 1 /saves == 2                                  # the two purchases, each at once

printf '%s\n' "until loaded" "dump state" >next.txt
play next next.txt --store save.db
expect next 1 /gameData/isExistSave == true
expect next 1 /gameData/isTutorComplete == true
expect next 1 /gameData/tanks/1/isOpen == true
expect next 1 /gameData/tanks/0/lvlDamage == 2
for field in money tanks/0/damage tanks/0/priceUpDamage; do
    [[ $(value next 1 /gameData/$field) == $(value leave 1 /gameData/$field) ]] || fail "$field came back otherwise"
done

# Focus lost, then the window hidden: one save; back and away again: a second one.
{
    cat to_battle.txt
    cat into_battle.txt
    cat <<'SCRIPT'
focus off
dump state
focus off
dump state
focus on
dump state
focus off
dump state
SCRIPT
} >focus.txt
play focus focus.txt
expect focus 1 /saves == 1
expect focus 2 /saves == 1
expect focus 3 /saves == 1
expect focus 4 /saves == 2

printf '%s\n' "until loaded" "focus off" "focus on" "quit" >loading.txt
play loading loading.txt --store new.db
play reopened next.txt --store new.db
expect reopened 1 /gameData/isExistSave == false
expect reopened 1 /gameData/isTutorComplete == false
