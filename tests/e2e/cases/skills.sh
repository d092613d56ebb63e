# The three skills through `skill ID`: a barrage at area 1 takes 90 off an enemy that stays on the field, and
# the repair and the field work on every fighting tank; both are shot mid-way.
source "$(dirname "$0")/../lib.sh"

# count NAME LINE PATH: how often the sound PATH was started in the dump of line LINE.
count() {
    value "$1" "$2" /sounds | grep -o "\"path\": *\"$3\"" | wc -l
}

write_battle_scripts

# The tank's own shots deal nothing, and enemies of 400 outlast the barrage, so every hit on them is a rocket's.
{
    cat to_battle.txt
    cat <<'SCRIPT'
set tanks.0.damage 0
set tanks.0.crit 0
set bossHealth 4000
SCRIPT
    cat into_battle.txt
    cat <<'SCRIPT'
dump state
skill 3
wait 2.25
dump state
shot barrage.png
wait 14
dump state
SCRIPT
} >barrage.txt
play barrage barrage.txt --record barrage.rec

expect barrage 1 /gameData/bossDamage == 30
expect barrage 1 /battle/rockets == 0
[[ $(value barrage 1 /battle/enemies | grep -o '"name"' | wc -l) == 3 ]] || fail "three enemies before the barrage"
expect barrage 2 /battle/rockets == 1
for i in 0 1 2; do
    expect barrage 3 /battle/enemies/$i/name == "line:1:/battle/enemies/$i/name"
    start=$(value barrage 1 /battle/enemies/$i/health)
    expect barrage 3 /battle/enemies/$i/health ~= "$(awk -v s="$start" 'BEGIN { print s - 90 }')"
done
expect barrage 3 /battle/enemiesCounter == line:1:/battle/enemiesCounter
expect barrage 3 /battle/rockets == 0
falls=$(($(count barrage 2 sounds/rocket_fall) + $(count barrage 3 sounds/rocket_fall)))
blasts=$(($(count barrage 2 sounds/explosion) + $(count barrage 3 sounds/explosion)))
[[ $falls == 30 && $blasts == 30 ]] || fail "30 rocket falls and 30 explosions heard, not $falls and $blasts"
"$CHECK" png barrage.png 1136 640 568 320 nonblack || fail "the barrage shot"

# `skill` is recorded, so the barrage replays to the same dumps.
run replay --headless --store :memory: --script barrage.rec
[[ $(cat replay.rc) == 0 ]] || fail "the replay exited $(cat replay.rc): $(cat replay.err)"
cmp -s barrage.out replay.out || fail "the replay gave other dumps"

# Repair and field on all three tanks; tank 1 starts at 10 of 30 and ends at 22, give or take a frame's 0.04.
{
    cat to_battle.txt
    cat <<'SCRIPT'
set tanks.1.isOpen true
set tanks.2.isOpen true
SCRIPT
    cat into_battle.txt
    cat <<'SCRIPT'
set tanks.0.currentHealth 10
skill 1
skill 2
wait 0.4
dump state
shot effects.png
wait 5
dump state
SCRIPT
} >effects.txt
play effects effects.txt

expect effects 1 /events/eventSkillOn == 1
expect effects 1 /sounds has '{"path": "sounds/repair"}'
expect effects 1 /sounds has '{"path": "sounds/def_field"}'
for i in 0 1 2; do
    expect effects 1 /battle/heroes/$i/isProtected == true
    expect effects 2 /battle/heroes/$i/isProtected == false
    expect effects 2 /battle/heroes/$i/state == '"play"'
done
expect effects 1 /battle/heroes/0/health == 30
within effects 2 /battle/heroes/0/currentHealth 21.96 22.04
"$CHECK" png effects.png 1136 640 568 320 nonblack || fail "the effects shot"

# A skill needs a battle screen and one of the three ids.
printf '%s\n' "until loaded" "skill 1" >early.txt
run early --headless --seed 1 --store :memory: --script early.txt
exits_with early 2 "2: skill: no battle screen"
printf '%s\n' "skill 4" >bad_id.txt
run bad_id --headless --seed 1 --store :memory: --script bad_id.txt
exits_with bad_id 2 "1: skill: ID must be 1 (repair), 2 (field) or 3 (rockets), got 4"
