# Bad scripts exit 2 with "LINE: message"; bad arguments print the usage and exit 2.
source "$(dirname "$0")/../lib.sh"

script_fails() {
    local name=$1 message=$2
    shift 2
    printf '%s\n' "$@" >"$name.txt"
    run "$name" --headless --seed 1 --store :memory: --script "$name.txt"
    exits_with "$name" 2 "$message"
}

script_fails unknown "2: unknown command 'jump'" "frame" "jump 3"
script_fails too_few "4: press: missing Y" "frame" "" "# a comment" "press 1"
script_fails bad_number "1: frame: DT must be a finite number above 0, got '0'" "frame 0 3"
script_fails bad_path "2: set: no number or flag field 'cash' in the game state" "until loaded" "set cash 5"
script_fails bad_tank "2: set: no tank 3 (there are 3)" "until loaded" "set tanks.3.damage 5"
script_fails no_state_yet "1: set: no game state yet" "set money 5"
script_fails late_seed "2: seed: only before the first frame" "frame" "seed 5"
script_fails never "1: until screen Nowhere: not reached after 600 s" "until screen Nowhere 1"
# A tap names an element that is shown: on the screen and topmost at its centre.
script_fails tap_nowhere "2: tap garage: not on the screen" "until loaded" "tap garage"
script_fails tap_covered "8: tap garage: covered at (42, 572) by entity" "until loaded" "tap play" \
    "until screen MenuScreen" "wait 2" "tap play" "until screen GameScreen" "wait 1.1" "tap garage"

# The lines before the bad one ran: their dumps are out.
script_fails partial "3: dump: expected 'state', 'scene', 'mix', 'savecode' or 'frames', got 'states'" "dump state" "dump scene" "dump states"
[[ $(wc -l <partial.out) == 2 ]] || fail "the good lines' dumps"

script_fails no_mix "1: dump mix: no mix (run with --mix FILE)" "dump mix"

run bad_window --window 800 --headless --script -
exits_with bad_window 2 "usage: steelbarrage"
run unknown_arg --full-screen
exits_with unknown_arg 2 "usage: steelbarrage"
run headless_fullscreen --headless --fullscreen --script -
exits_with headless_fullscreen 2 "--fullscreen needs a window"
run headless_alone --headless
exits_with headless_alone 2 "usage: steelbarrage"
run windowed_mix --mix out.wav --script -
exits_with windowed_mix 2 "--mix needs --headless"
run no_script --headless --store :memory: --script missing.txt
exits_with no_script 2 "cannot read the script 'missing.txt'"

run help --help
[[ $(cat help.rc) == 0 ]] && grep -q -- "--record FILE" help.out || fail "--help"
run version --version
[[ $(cat version.rc) == 0 ]] && grep -qx "steelbarrage [0-9.]*" version.out || fail "--version: $(cat version.out)"

# A script on standard input.
echo "dump state" | "$GAME" --headless --seed 1 --store :memory: --script - >stdin.out || fail "--script -"
expect stdin 1 /frame == 0
