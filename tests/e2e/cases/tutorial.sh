# A new game's tutorial played through by taps on its buttons by name, each step's dump naming it, and
# pictures of the welcome, the enemy step and the hangar step in the hangar.
source "$(dirname "$0")/../lib.sh"

# taps N: N taps on the enemy in the first slot, a tenth of a second apart; any enemy there covers the point.
taps() {
    for _ in $(seq "$1"); do
        printf '%s\n' "press 990 300" "wait 0.1"
    done
}

# Two presses stay at stage points: the first enemy's slot, and the garage button's place under the welcome's
# fill, where `tap garage` would fail since the fill covers it.
{
    cat <<'SCRIPT'
until loaded
tap play
until screen MenuScreen
wait 2
tap play
until screen GameScreen
wait 1.1
dump state                  # 1: the welcome, 1 s in
press 42 572
dump state                  # 2: the garage press lands on the fill
wait 2.8
shot step1.png              # the prompt at its fullest
tap continue
dump state                  # 3: five to go, none waiting
wait 2.1
dump state                  # 4: the enemy step
wait 1.2
shot step2.png
SCRIPT
    taps 8
    cat <<'SCRIPT'
dump state                  # 5: the eighth tap completed it
wait 3
dump state                  # 6: the skill step
wait 0.4
tap skill.repair
dump state                  # 7: the repair completes it
SCRIPT
    # Coins for the first upgrade: the tanks' fire and the player's taps destroy the first enemies.
    taps 100
    cat <<'SCRIPT'
wait 1
dump state                  # 8: the hangar step, its finger on the garage button
shot step4_battle.png
tap garage
wait 0.1
shot step4.png
dump state                  # 9: in the hangar, still the hangar step
tap tank1.damage
dump state                  # 10: a damage upgrade completes it
wait 1.3
dump state                  # 11: the tanks step over the hangar
wait 2.4
tap continue
dump state                  # 12: one to go
wait 1.2
dump state                  # 13: the way back
tap back
dump state                  # 14: back in battle, the tutorial complete
SCRIPT
} >tutorial.txt
play tutorial tutorial.txt

step() {
    expect tutorial "$1" /battle/tutorial/step == "$2"
    expect tutorial "$1" /battle/tutorial/remaining == "$3"
}
step 1 '"WelcomeTutorial"' 6
step 2 '"WelcomeTutorial"' 6
expect tutorial 2 /battle/isAngar == false
expect tutorial 2 /events/eventEnterAngar == 0
step 3 null 5
step 4 '"HurtEnemyTutorial"' 5
step 5 null 4
expect tutorial 5 /events/eventHurtEnemy == 8
step 6 '"SkillTutorial"' 4
step 7 null 3
expect tutorial 7 /events/eventSkillOn == 1
step 8 '"AngarTutorial"' 3
money=$(value tutorial 8 /gameData/money)
awk -v m="$money" 'BEGIN { exit !(m >= 10) }' || fail "10 coins for the hangar step, not $money"
step 9 '"AngarTutorial"' 3
expect tutorial 9 /battle/isAngar == true
step 10 null 2
expect tutorial 10 /events/eventUpgradeTank == 1
expect tutorial 10 /gameData/tanks/0/lvlDamage == 2
step 11 '"OpenTanksTutorial"' 2
step 12 null 1
step 13 '"BackToGameTutorial"' 1
expect tutorial 13 /gameData/isTutorComplete == false
step 14 null 0
expect tutorial 14 /battle/isAngar == false
expect tutorial 14 /events/eventBackToGame == 1
expect tutorial 14 /gameData/isTutorComplete == true

for shot in step1 step2 step4_battle step4; do
    "$CHECK" png $shot.png 1136 640 450 200 nonblack || fail "the $shot shot"
done
