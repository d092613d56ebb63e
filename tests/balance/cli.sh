#!/usr/bin/env bash
# The balance simulator's command line: what it refuses, and that a short run is deterministic and complete.
#   cli.sh BALANCE WORK
set -euo pipefail
BALANCE=$1
WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

printf 'name = broken\ntaps = lots\n' >broken.strategy
printf '# a player who taps a little and buys crit first\ntaps = 1\nupgrade = crit-first\n' >critter.strategy

# refuses MESSAGE ARGS...: exits 2 with MESSAGE on standard error.
refuses() {
    local message=$1 rc=0
    shift
    "$BALANCE" --out refused "$@" >refused.out 2>refused.err || rc=$?
    [[ $rc == 2 ]] || fail "$* exited $rc, not 2: $(cat refused.err)"
    grep -qF -- "$message" refused.err || fail "$*: no '$message' in: $(cat refused.err)"
    grep -qF -- "usage:" refused.err || fail "$*: no usage in: $(cat refused.err)"
}

refuses "--hours must be a number of hours above 0, got '0'" --hours 0
refuses "--hours must be a number of hours above 0, got '-1'" --hours -1
refuses "--hours must be a number of hours above 0, got '1h'" --hours 1h
refuses "--hours needs a value" --hours
refuses "unknown option '--speed'" --speed 2
refuses "unknown strategy 'nobody'" --strategy nobody
refuses "broken.strategy:2: taps must be a number from 0 to 60 (taps a second), got 'lots'" --strategy broken.strategy
refuses "upgrade must be none, cheapest" --strategy name=x,upgrade=greedy
refuses "two strategies are named 'casual'" --strategy casual --strategy casual

"$BALANCE" --help >help.out || fail "--help exited $?"
grep -qF "usage:" help.out || fail "--help printed no usage"

# The same seed and strategies, twice: the same CSVs byte for byte.
for run in first second; do
    "$BALANCE" --hours 0.02 --seed 7 --strategy casual --strategy critter.strategy --out "$run" >"$run.out" 2>"$run.err" ||
        fail "$run run exited $?: $(cat "$run.err")"
done
for file in casual.csv critter.csv summary.csv summary.md area.png area_time.png money.png; do
    [[ -s first/$file ]] || fail "no $file"
done
cmp first/casual.csv second/casual.csv || fail "casual.csv differs between two runs"
cmp first/critter.csv second/critter.csv || fail "critter.csv differs between two runs"
# 0.02 hours: the rows of minutes 0 and 1 under the header.
[[ $(wc -l <first/casual.csv) == 3 ]] || fail "casual.csv has $(wc -l <first/casual.csv) lines, not 3"
grep -q "^casual,\|^critter," first/summary.csv || fail "summary.csv lacks the strategies"
grep -q "casual 0:01:12 mission 1" first.err || fail "no progress line on standard error: $(cat first.err)"
echo "ok"
