#!/usr/bin/env bash
# Screenshots of every screen whose art matters, for looking at the art before and after a change:
#   bash bench/scripts/art_shots.sh build/release OUTPUT_FOLDER
# Writes title, battle (smoke, a tap burst), the three areas, the hangar, the rank badge, the confirmation
# and the allocation at PRIVATE -> CORPORAL and MAJOR -> LIEUTENANT, and copies the contact sheet.
set -euo pipefail
build=$(realpath "$1")
out=$2
mkdir -p "$out"
out=$(realpath "$out")
game="$build/game/steelbarrage"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

into_battle='tap play
until screen MenuScreen
wait 2
tap play
until screen GameScreen'

shoot() {  # shoot NAME SCRIPT
    printf '%s\n' "$2" >"$work/$1.txt"
    "$game" --headless --seed 7 --store :memory: --script "$work/$1.txt" >/dev/null
}

shoot title "until loaded
tap play
until screen MenuScreen
wait 2
shot $out/title.png"

# Enemies of 1 health die to the first shots: explosions, smoke and wrecks; then a barrage; then taps.
shoot battle "until loaded
set isTutorComplete true
set tanks.1.isOpen true
set tanks.2.isOpen true
$into_battle
wait 1.2
shot $out/battle.png
set bossHealth 10
wait 2.3
shot $out/battle_smoke.png
wait 0.4
shot $out/battle_smoke_late.png
skill 3
wait 2.5
shot $out/battle_barrage.png
set bossHealth 100000
wait 2
press 900 330
frame
frame
shot $out/battle_tap.png"

for area in 0 1 2; do
    shoot "area_$area" "until loaded
set isTutorComplete true
set tanks.1.isOpen true
set tanks.2.isOpen true
set backgroundId $area
$into_battle
wait 1.5
shot $out/area_$((area + 1)).png"
done

shoot hangar "until loaded
set isTutorComplete true
set money 2000000
set tanks.1.isOpen true
$into_battle
wait 1
tap garage
frame
shot $out/hangar.png"

# rank_shots NAME RANK: the badge at RANK, the confirmation of the next rank and the allocation window.
rank_shots() {
    local levels=""
    for tank in 0 1 2; do
        for stat in lvlHealth lvlDamage lvlCrit; do levels+="set tanks.$tank.$stat 24"$'\n'; done
    done
    shoot "rank_$1" "until loaded
set isTutorComplete true
set rankId $2
set tanks.1.isOpen true
set tanks.2.isOpen true
$into_battle
wait 1
$levels
shot $out/badge_$1.png
promote
frame
shot $out/confirm_$1.png
tap yes
frame
shot $out/allocate_$1.png"
}
rank_shots private_to_corporal 0
rank_shots corporal 1
rank_shots major_to_lieutenant 7
rank_shots lieutenant 8

cp "$build/assets/contact_sheet.png" "$out/contact_sheet.png"
echo "shots in $out"
