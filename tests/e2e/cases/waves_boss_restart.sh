# Taps the enemies of area 1 until its boss dies, then restarts: the new area, boss and background come back
# from the save written during the level change, the coins from it or from a later one of the 30 s saves.
source "$(dirname "$0")/../lib.sh"

# One point inside every enemy type standing in each slot, and one inside every boss; every 0.1 s the next
# of them is tapped, so that whatever stands there is hurt. Area 1 ends in about three minutes of game time,
# area 2 would take longer than the four minutes tapped.
points=("1022 285" "742 165" "752 375" "850 280")
taps=2400

{
    cat <<'SCRIPT'
until loaded
set isTutorComplete true
tap play
until screen MenuScreen
wait 2
tap play
until screen GameScreen
frame
dump state
SCRIPT
    for ((i = 0; i < taps; i++)); do
        echo "press ${points[i % 4]}"
        echo "wait 0.1"
        ((i % 5 == 4)) && echo "dump state"
    done
    cat <<'SCRIPT'
restart
until loaded
dump state
tap play
until screen MenuScreen
wait 2
tap play
until screen GameScreen
wait 0.5
dump state
dump scene
SCRIPT
} >waves.txt
play waves waves.txt --store save.db

expect waves 1 /battle/enemiesCounter == 3
expect waves 1 /gameData/level == 1

# The first dump after the boss kill falls within the fade: the field is empty, the record already in area 2.
saved=$(grep -m1 -n '"ads":1[,}]' waves.out | cut -d: -f1)
[[ -n $saved ]] || fail "no boss kill during the taps"
expect waves "$saved" /battle/enemies == '[]'
expect waves "$saved" /battle/enemiesCounter == 0
expect waves "$saved" /ads == 1
expect waves "$saved" /gameData/level == 2
expect waves "$saved" /gameData/bossIndex == 1
expect waves "$saved" /gameData/backgroundId == 1
expect waves "$saved" /gameData/bossHealth == 600
expect waves "$saved" /gameData/bossDamage == 45

last=$((1 + taps / 5))
[[ $(value waves "$last" /saves) -ge 1 ]] || fail "nothing saved"
expect waves "$last" /gameData/level == 2

restored=$((last + 1))
expect waves "$restored" /saves == 0
for field in level bossIndex backgroundId bossHealth bossDamage; do
    expect waves "$restored" /gameData/$field == "line:$saved:/gameData/$field"
done
within waves "$restored" /gameData/money "$(value waves "$saved" /gameData/money)" "$(value waves "$last" /gameData/money)"

battle=$((restored + 1))
expect waves "$battle" /screen == '"GameScreen"'
expect waves "$battle" /battle/enemiesCounter == 3
expect waves "$battle" /battle/enemies/0/startHealth == 60
"$CHECK" find waves.out $((battle + 1)) backs/back_tanks_2_left >/dev/null || fail "area 2's background is not shown"
