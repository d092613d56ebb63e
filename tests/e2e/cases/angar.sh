# The hangar through the harness: with 20000 coins, tanks 3 and 2 and four upgrades are bought by taps on
# the buttons by name, each purchase saved at once; the battle then plays on to the first boss, and after a
# `restart` every bought level, price, stat and open flag comes back. Shots of the hangar in a new game, with
# rich money, with every tank bought and with a row at its cap.
source "$(dirname "$0")/../lib.sh"

write_battle_scripts
cat into_battle.txt >>to_battle.txt

{
    cat to_battle.txt
    cat <<'SCRIPT'
hangar open
frame
shot new_game.png
set money 20000
frame
shot rich.png
tap tank3.buy
frame
tap tank2.buy
frame
tap tank1.damage
frame
tap tank1.damage
frame
tap tank2.crit
frame
tap tank3.health
frame
shot bought.png
dump state
hangar close
frame
dump state
SCRIPT
    # Three tanks reach the first boss and its level change within two minutes.
    for ((i = 0; i < 24; i++)); do
        echo "wait 5"
        echo "dump state"
    done
    cat <<'SCRIPT'
restart
until loaded
dump state
SCRIPT
} >buy.txt
play buy buy.txt --store save.db

# In the hangar: both tanks and four upgrades paid for, the battle standing in its place; each purchase saved.
money=$(awk 'BEGIN { printf "%.17g", 20000 - 15000 - 999 - 10 - 11 - 150 - 400 }')
expect buy 1 /gameData/money '~=' "$money"
expect buy 1 /gameData/tanks/1/isOpen == true
expect buy 1 /gameData/tanks/2/isOpen == true
expect buy 1 /gameData/tanks/0/lvlDamage == 3
expect buy 1 /gameData/tanks/0/damage '~=' 4.84
expect buy 1 /gameData/tanks/0/priceUpDamage '~=' 12.1
expect buy 1 /gameData/tanks/1/lvlCrit == 2
expect buy 1 /gameData/tanks/1/crit '~=' 79.2
expect buy 1 /gameData/tanks/1/priceUpCrit '~=' 165
expect buy 1 /gameData/tanks/2/lvlHealth == 2
expect buy 1 /gameData/tanks/2/health '~=' 462
expect buy 1 /gameData/tanks/2/priceUpHealth '~=' 440
expect buy 1 /gameData/tanks/2/currentHealth '~=' 462
expect buy 1 /events/eventEnterAngar == 1
expect buy 1 /events/eventUpgradeTank == 4
expect buy 1 /battle/isAngar == true
expect buy 1 /saves == 6
[[ $(value buy 1 /battle/heroes | grep -o '"id"' | wc -l) == 3 ]] || fail "three heroes after the purchases"
expect buy 1 /battle/heroes/1/id == 3
expect buy 1 /battle/heroes/2/id == 2

expect buy 2 /battle/isAngar == false
expect buy 2 /events/eventBackToGame == 1

saved=$(grep -m1 -n '"level":2[,}]' buy.out | cut -d: -f1)
[[ -n $saved ]] || fail "no boss kill within two minutes of battle"
expect buy "$saved" /gameData/level == 2
fields=(isOpen health damage crit priceUpHealth priceUpDamage priceUpCrit lvlHealth lvlDamage lvlCrit)
for tank in 0 1 2; do
    for field in "${fields[@]}"; do
        expect buy "$saved" /gameData/tanks/$tank/$field == "line:1:/gameData/tanks/$tank/$field"
    done
done

restored=$(wc -l <buy.out)
expect buy "$restored" /saves == 0
for tank in 0 1 2; do
    for field in "${fields[@]}"; do
        expect buy "$restored" /gameData/tanks/$tank/$field == "line:$saved:/gameData/tanks/$tank/$field"
    done
done

# A row at its cap shows "MAXIMUM" without its coin and buttons, beside rows still for sale.
{
    cat to_battle.txt
    cat <<'SCRIPT'
set tanks.0.lvlCrit 24
set money 20000
hangar open
frame
dump scene
shot maximum.png
SCRIPT
} >maximum.txt
play maximum maximum.txt
"$CHECK" find maximum.out 1 fonts/blue_font >/dev/null || fail "no stat texts"
grep -q '"text":"MAXIMUM"' maximum.out || fail "no MAXIMUM in the hangar"
[[ $(grep -o '"asset":"gui/coin_icon"' maximum.out | wc -l) == 3 ]] ||
    fail "not 2 coin icons of tank 1 beside the coin counter's"

for shot in new_game rich bought maximum; do
    "$CHECK" png $shot.png 1136 640 250 324 nonblack 570 324 nonblack || fail "the $shot shot"
done

# `hangar` needs a started battle screen and says which way.
printf '%s\n' "until loaded" "hangar open" >early.txt
run early --headless --seed 1 --store :memory: --script early.txt
exits_with early 2 "2: hangar: no battle screen"
printf '%s\n' "hangar shut" >bad_way.txt
run bad_way --headless --seed 1 --store :memory: --script bad_way.txt
exits_with bad_way 2 "1: hangar: expected 'open' or 'close', got 'shut'"
