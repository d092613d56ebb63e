# The battle goes on while away: `away S` gives what `wait S` gives from the same state (but for the away
# figures and the sounds, which an away play does not start), capped at 8 hours; a return plays the time away
# once, not under a minute, not with a clock that went back; a start from a save plays the time since it;
# the options window's switch turns it all off.
source "$(dirname "$0")/../lib.sh"

write_battle_scripts
three_tanks() {
    cat to_battle.txt
    echo "set tanks.1.isOpen true"
    echo "set tanks.2.isOpen true"
    cat into_battle.txt
    echo "dump state"
}

{ three_tanks; printf '%s\n' "wait 600" "dump state"; } >waited.txt
{ three_tanks; printf '%s\n' "away 600" "dump state"; } >away.txt
play waited waited.txt
play away away.txt
expect away 1 /away == null
expect away 2 /away/seconds == 600
expect away 2 /away/capped == false
python3 - waited.out away.out <<'PY' || fail "away 600 and wait 600 differ"
import json, sys
waited, away = (json.loads(open(name).read().splitlines()[1]) for name in sys.argv[1:])
assert away["away"]["kills"] > 0 and away["away"]["areas"] >= 1, away["away"]
assert away["away"]["coins"] == away["gameData"]["money"] - json.loads(open(sys.argv[2]).readline())["gameData"]["money"]
assert all(hero["state"] for hero in away["battle"]["heroes"])
for dump in (waited, away):
    del dump["away"], dump["sounds"]
if waited != away:
    for key in waited:
        if waited[key] != away.get(key): print(key, waited[key], away.get(key), file=sys.stderr)
    sys.exit(1)
PY

# Capped at 8 hours; the window shows, and OK closes it.
{ three_tanks; printf '%s\n' "away 100000 1" "dump state" "tap away.ok" "frame" "dump scene"; } >capped.txt
play capped capped.txt
expect capped 2 /away/seconds == 28800
expect capped 2 /away/capped == true
grep -q 'gui/away/window' capped.out && fail "the window stayed after OK"

# Returns: under a minute nothing; two minutes once; the clock gone back nothing.
{
    three_tanks
    printf '%s\n' "focus off" "clock 30" "focus on" "dump state" \
        "focus off" "clock 120" "focus on" "dump state" "focus off" "focus on" "dump state" \
        "focus off" "clock -600" "focus on" "dump state"
} >returns.txt
play returns returns.txt
expect returns 2 /away == null
expect returns 3 /away/seconds == 120
expect returns 4 /frame == "$(value returns 3 /frame)"
expect returns 5 /frame == "$(value returns 4 /frame)"

# A start from a save: the time since it, if the tutorial was done; none with the clock before the save.
{ three_tanks; printf '%s\n' "focus off" "quit"; } >leave.txt
play leave leave.txt --store save.db
printf '%s\n' "clock 90" "until loaded" "tap play" "until screen MenuScreen" "wait 2" "tap play" \
    "until screen GameScreen" "wait 1" "dump state" >back.txt
play back back.txt --store save.db
expect back 1 /away/seconds == 90
sed 's/^clock 90$/clock -90/' back.txt >early.txt
play early early.txt --store save.db
expect early 1 /away == null

# Switched off in the options window: no away play, now and at the next start.
{
    three_tanks
    printf '%s\n' "hangar open" "frame" "tap gear" "frame" "tap options.away" "frame" "dump scene" \
        "away 600" "focus off" "clock 600" "focus on" "dump state"
} >off.txt
play off off.txt --store off.db
grep -q 'BATTLE GOES ON WHILE AWAY: OFF' off.out || fail "the switch does not show OFF"
expect off 3 /away == null
sed "s/^clock 90$/clock 3600/" back.txt >offback.txt
play offback offback.txt --store off.db
expect offback 1 /away == null
