# A promotion through the harness: every tank open at the cap, `promote`, both windows' buttons tapped by
# name, then `restart`: the new rank, mission, start values and cap come back from the save
# that the commit wrote. Shots of the badge, the rank list, the confirmation and the allocation.
source "$(dirname "$0")/../lib.sh"

# Where `hit` looks for the buttons that are tapped: the window image (620 x 420) is centred at (568, 280), so
# its top-left corner is (258, 70).
yes="524 430"
close="568 430"

# taps NAME COUNT: COUNT taps on NAME, a frame after each.
taps() {
    for ((i = 0; i < $2; i++)); do
        echo "tap $1"
        echo "frame"
    done
}

# pressed_first NAME LINE ASSET: the `hit` of line LINE reaches first the sprite showing ASSET in the scene
# dump of the line before it.
pressed_first() {
    local id
    id=$("$CHECK" find "$1.out" $(($2 - 1)) "$3") || fail "$1: line $(($2 - 1)) shows no $3"
    expect "$1" "$2" /hit/0 == "$id"
}

{
    cat <<'SCRIPT'
until loaded
set isTutorComplete true
tap play
until screen MenuScreen
wait 2
tap play
until screen GameScreen
wait 0.5
set tanks.1.isOpen true
set tanks.2.isOpen true
SCRIPT
    for tank in 0 1 2; do
        for stat in lvlHealth lvlDamage lvlCrit; do echo "set tanks.$tank.$stat 24"; done
    done
    cat <<SCRIPT
dump state
shot badge.png
tap badge
frame
dump scene
hit $close
shot list.png
tap close
frame
promote
frame
dump scene
hit $yes
shot confirm.png
tap yes
frame
SCRIPT
    taps damage.plus 4
    taps crit.plus 3
    taps health.plus 2
    cat <<SCRIPT
dump scene
hit $yes
shot alloc.png
dump state
SCRIPT
    taps health.plus 1
    cat <<SCRIPT
dump scene
hit $yes
tap yes
dump state
wait 0.5
dump state
dump scene
restart
until loaded
dump state
SCRIPT
} >ranks.txt
play ranks ranks.txt --store save.db

expect ranks 1 /screen == '"GameScreen"'
expect ranks 1 /gameData/rankId == 0
expect ranks 1 /gameData/maxHeroLevel == 24

# The badge opened the list; its close button is where the script pressed.
"$CHECK" find ranks.out 2 ranks/rank_10 >/dev/null || fail "the list shows no GENERAL insignia"
pressed_first ranks 3 ranks/yes_button
# The confirmation, under CORPORAL's insignia, and its yes.
"$CHECK" find ranks.out 4 ranks/rank_2 >/dev/null || fail "the confirmation shows no CORPORAL insignia"
pressed_first ranks 5 ranks/yes_left_button

# Nine points placed: the inactive yes shows, one point is left.
pressed_first ranks 7 ranks/yes_white_left_button
expect ranks 8 /gameData/upgradePoints == 1
# The tenth: the active yes covers it.
pressed_first ranks 10 ranks/yes_left_button

# Right after the commit the new screen slides in and the promotion is already saved.
expect ranks 11 /transition == true
expect ranks 11 /saves == 1
expect ranks 11 /gameData/upgradePoints == 0
expect ranks 12 /screen == '"GameScreen"'
expect ranks 12 /transition == false
expect ranks 12 /gameData/rankId == 1
expect ranks 12 /gameData/mission == 2
expect ranks 12 /gameData/level == 1
expect ranks 12 /gameData/money == 0
expect ranks 12 /gameData/maxHeroLevel == 38
expect ranks 12 /gameData/startDamage '~=' 24
expect ranks 12 /gameData/startCrit '~=' 27
expect ranks 12 /gameData/startHealth '~=' 45
expect ranks 12 /gameData/tanks/1/isOpen == false
expect ranks 12 /gameData/tanks/2/isOpen == false
grep -q '"text": *"CORPORAL"' <(sed -n 13p ranks.out) || fail "the new badge does not read CORPORAL"

# After the restart, the store gives back what the commit saved.
expect ranks 14 /saves == 0
for field in rankId mission level money maxHeroLevel startHealth startDamage startCrit; do
    expect ranks 14 /gameData/$field == "line:12:/gameData/$field"
done
# The tanks are rebuilt from the new start values; only currentHealth, which is not saved, differs.
for field in 0/health 0/damage 0/crit 0/lvlDamage 1/isOpen 1/health 2/isOpen 2/crit; do
    expect ranks 14 /gameData/tanks/$field == "line:12:/gameData/tanks/$field"
done

for shot in badge list confirm alloc; do
    "$CHECK" png $shot.png 1136 640 568 280 nonblack || fail "the $shot shot"
done

# `promote` offers only what the rank button would.
printf '%s\n' "until loaded" "promote" >early.txt
run early --headless --seed 1 --store :memory: --script early.txt
exits_with early 2 "2: promote: no battle screen"
{
    cat <<'SCRIPT'
until loaded
set isTutorComplete true
set tanks.1.isOpen true
tap play
until screen MenuScreen
wait 2
tap play
until screen GameScreen
wait 0.5
promote
SCRIPT
} >locked.txt
run locked --headless --seed 1 --store :memory: --script locked.txt
exits_with locked 2 "10: promote: no promotion offered"
