# A new game played through the main panel's buttons by name and taps on the enemies' slots: the taps earn coins,
# the garage button opens the hangar, three upgrades are bought, the back button returns to the battle, the
# repair skill is fired and the taps go on until the first boss dies. Shots of the full panel (one skill
# cooling, one locked, one ready) and of the panel with the sound muted.
source "$(dirname "$0")/../lib.sh"

write_battle_scripts

# One point inside every enemy type standing in each slot, and one inside every boss, tapped in turn every
# 0.1 s (as the waves case does).
points=("1022 285" "742 165" "752 375" "850 280")
taps() {
    local from=$1 count=$2
    for ((i = from; i < from + count; i++)); do
        echo "press ${points[i % 4]}"
        echo "wait 0.1"
    done
}

{
    cat to_battle.txt into_battle.txt
    echo "dump state"
    taps 0 400
    cat <<'SCRIPT'
dump state
tap garage
frame
dump state
tap tank1.damage
frame
tap tank1.damage
frame
tap tank1.crit
frame
dump state
tap back
frame
dump state
tap skill.repair
frame
dump state
SCRIPT
    # Area 1's boss falls within four more minutes of taps.
    for ((round = 0; round < 48; round++)); do
        taps $((400 + round * 50)) 50
        echo "dump state"
    done
} >play.txt
play play play.txt

expect play 1 /screen == '"GameScreen"'
expect play 1 /battle/isAngar == false
expect play 1 /battle/skills/0/state == '"ready"'
expect play 1 /battle/skills/1/state == '"locked"'
expect play 1 /battle/skills/2/state == '"locked"'

# Forty seconds of taps: enemies hurt and killed, coins enough for the three upgrades.
taps=$(value play 2 /events/eventHurtEnemy)
((taps > 100)) || fail "only $taps taps reached an enemy"
awk -v m="$(value play 2 /gameData/money)" 'BEGIN { exit !(m >= 31) }' || fail "too few coins for three upgrades"

# The garage button: the hangar in place of the battle.
expect play 3 /battle/isAngar == true
expect play 3 /events/eventEnterAngar == 1

# Two damage levels (10 and 11 coins) and one crit level (10 coins).
expect play 4 /events/eventUpgradeTank == 3
expect play 4 /gameData/tanks/0/lvlDamage == 3
expect play 4 /gameData/tanks/0/lvlCrit == 2
money=$(awk -v m="$(value play 3 /gameData/money)" 'BEGIN { printf "%.17g", m - 10 - 11.000000000000002 - 10 }')
expect play 4 /gameData/money '~=' "$money"
# The battle stood still meanwhile.
expect play 4 /battle/enemies == line:3:/battle/enemies
expect play 4 /battle/heroes == line:3:/battle/heroes

# The back button, then the repair.
expect play 5 /battle/isAngar == false
expect play 5 /events/eventBackToGame == 1
expect play 6 /events/eventSkillOn == 1
expect play 6 /sounds has '{"path": "sounds/repair"}'
expect play 6 /battle/skills/0/state == '"cooling"'
expect play 6 /battle/skills/0/delay '~=' "$(awk 'BEGIN { printf "%.17g", 15 - 1 / 60 }')"

# The first boss dies: area 2, saved in the level change (and the upgrade at once, and what changed every 30 s).
killed=$(grep -m1 -n '"level":2[,}]' play.out | cut -d: -f1)
[[ -n $killed ]] || fail "the first boss did not die within four minutes of taps"
expect play "$killed" /gameData/bossIndex == 1
last=$(wc -l <play.out)
[[ $(value play "$last" /saves) -ge 2 ]] || fail "the upgrade and the level change saved"
expect play "$last" /gameData/tanks/0/lvlDamage == 3

# The full panel: the repair cooling, the field ready (tank 2 bought), the rockets locked; then muted.
{
    cat to_battle.txt
    echo "set tanks.1.isOpen true"
    cat into_battle.txt
    cat <<'SCRIPT'
tap skill.repair
wait 2
dump state
shot panel.png
tap sound
wait 0.6
dump state
shot muted.png
SCRIPT
} >shots.txt
play shots shots.txt
expect shots 1 /battle/skills/0/state == '"cooling"'
expect shots 1 /battle/skills/1/state == '"ready"'
expect shots 1 /battle/skills/2/state == '"locked"'
expect shots 2 /isOnSound == false
expect shots 2 /masterVolume == 0
expect shots 2 /sounds has '{"path": "sounds/btn_click"}'
for shot in panel muted; do
    "$CHECK" png $shot.png 1136 640 418 567 nonblack 1094 572 nonblack || fail "the $shot shot"
done
