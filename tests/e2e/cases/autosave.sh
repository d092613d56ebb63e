# Progress is saved as it is made: a purchase at once, what changed every 30 s of play. However the run ends
# (`restart` ends it as the platform does, writing nothing), the next start has every purchase and the coins of
# at most 30 s before the end. A leave while a level change fades saves the new area with its own landscape.
source "$(dirname "$0")/../lib.sh"

write_battle_scripts

# A purchase, then the run ends at once.
{
    cat to_battle.txt
    echo "set money 1000"
    cat into_battle.txt
    cat <<'SCRIPT'
hangar open
frame
tap tank2.buy                                     # tank 2 for 999
frame
dump state
restart
until loaded
dump state
SCRIPT
} >bought.txt
play bought bought.txt --store bought.db
expect bought 2 /gameData/tanks/1/isOpen == true
expect bought 2 /gameData/money == 1.0

# 65 s of battle in which the tanks earn coins and no boss comes, dumped every 5 s, then the end.
{
    cat to_battle.txt
    echo "set tanks.0.damage 10"
    cat into_battle.txt
    for ((i = 0; i < 13; i++)); do
        echo "wait 5"
        echo "dump state"
    done
    cat <<'SCRIPT'
restart
until loaded
dump state
SCRIPT
} >played.txt
play played played.txt --store played.db
expect played 13 /ads == 0
[[ $(value played 13 /gameData/money) != $(value played 7 /gameData/money) ]] || fail "no coins earned after 35 s"
# Line 7: 35 s of battle.
within played 14 /gameData/money "$(value played 7 /gameData/money)" "$(value played 13 /gameData/money)"

# A boss kill, then the player leaves 0.5 s later, while the screen fades to black.
{
    cat to_battle.txt
    echo "set tanks.0.damage 1e9"
    echo "set tanks.0.crit 1e9"
    cat into_battle.txt
    cat <<'SCRIPT'
dump state
SCRIPT
    for ((i = 0; i < 600; i++)); do
        echo "frame 0.016666666666666666 15"
        echo "dump state"
    done
} >boss.txt
play boss boss.txt --store boss.db
killed=$(grep -m1 -n '"ads":1[,}]' boss.out | cut -d: -f1)
[[ -n $killed ]] || fail "no boss kill in 150 s"
# The kill fell within the 15 frames before that dump; the leave comes 22 frames after them, 0.37 to 0.62 s
# after the kill.
frames=$(((killed - 1) * 15 + 22))
{
    cat to_battle.txt
    echo "set tanks.0.damage 1e9"
    echo "set tanks.0.crit 1e9"
    cat into_battle.txt
    echo "frame 0.016666666666666666 $frames"
    cat <<'SCRIPT'
dump state
focus off
restart
until loaded
dump state
SCRIPT
} >leave.txt
play leave leave.txt --store leave.db
expect leave 1 /ads == 1
expect leave 1 /battle/enemies == '[]'
expect leave 2 /gameData/level == 2
expect leave 2 /gameData/backgroundId == 1
expect leave 2 /gameData/bossIndex == 1

# The sound switch of the title, off; the next start begins with it off, the mute button showing.
{
    cat to_battle.txt
    cat <<'SCRIPT'
tap play
until screen MenuScreen
wait 2
tap sound
dump state
restart
until loaded
tap play
until screen MenuScreen
wait 2
dump state
SCRIPT
} >sound.txt
play sound sound.txt --store sound.db
expect sound 1 /sound == false
expect sound 2 /isOnSound == false
expect sound 2 /sound == false
expect sound 2 /masterVolume == 0.0
[[ -f settings.json ]] || fail "no settings file beside the saved game"
