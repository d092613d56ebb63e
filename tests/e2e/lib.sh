# Shared by the end-to-end cases: `source lib.sh GAME CHECK WORK` at the top of each.
set -euo pipefail

GAME=$1
CHECK=$2
WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# run NAME ARGS...: runs the game; its output goes to NAME.out and NAME.err, its exit code to NAME.rc.
run() {
    local name=$1
    shift
    local rc=0
    "$GAME" "$@" >"$name.out" 2>"$name.err" || rc=$?
    echo "$rc" >"$name.rc"
}

# play NAME SCRIPT ARGS...: runs SCRIPT headless and seeded over a memory store unless ARGS say otherwise;
# it must exit 0.
play() {
    local name=$1 script=$2
    shift 2
    run "$name" --headless --seed 1 --store :memory: "$@" --script "$script"
    [[ $(cat "$name.rc") == 0 ]] || fail "$name exited $(cat "$name.rc"): $(cat "$name.err")"
}

# expect NAME LINE POINTER OP EXPECTED: a check on the JSON of line LINE of NAME.out.
expect() {
    "$CHECK" expect "$1.out" "$2" "$3" "$4" "$5" || fail "$1: line $2 $3 $4 $5"
}

# value NAME LINE POINTER: the JSON there.
value() {
    "$CHECK" value "$1.out" "$2" "$3"
}

# within NAME LINE POINTER LOW HIGH: LOW <= value <= HIGH.
within() {
    local v
    v=$(value "$1" "$2" "$3")
    awk -v v="$v" -v lo="$4" -v hi="$5" 'BEGIN { exit !(v >= lo && v <= hi) }' ||
        fail "$1: line $2 $3 = $v, not in [$4, $5]"
}

# exits_with NAME CODE MESSAGE: NAME.rc is CODE and NAME.err holds MESSAGE (a fixed string).
exits_with() {
    [[ $(cat "$1.rc") == "$2" ]] || fail "$1 exited $(cat "$1.rc"), not $2: $(cat "$1.err")"
    grep -qF -- "$3" "$1.err" || fail "$1: no '$3' in: $(cat "$1.err")"
}

# Writes to_battle.txt (the packs loaded, the tutorial switched off: `set` lines may follow it) and
# into_battle.txt (the presses from the loading screen through the title into a started battle).
write_battle_scripts() {
    cat >to_battle.txt <<'SCRIPT'
until loaded
set isTutorComplete true
SCRIPT
    cat >into_battle.txt <<'SCRIPT'
tap play
until screen MenuScreen
wait 2
tap play
until screen GameScreen
wait 1
SCRIPT
}
