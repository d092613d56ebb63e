# A played window under a virtual display with a window manager: F11 and Alt+Enter toggle desktop fullscreen
# and back, and the window's size, place and fullscreen state come back at the next start from settings.json
# beside the save; a damaged settings file is ignored.
source "$(dirname "$0")/../lib.sh"

for tool in xvfb-run openbox xdotool xwininfo; do command -v $tool >/dev/null || exit 77; done

# The system's GL and D-Bus libraries leak a little at exit, in modules already unloaded, past naming.
export ASAN_OPTIONS=detect_leaks=0
export GAME

cat >desktop.sh <<'DESKTOP'
set -euo pipefail
openbox >/dev/null 2>&1 &
sleep 0.5
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# geometry: the game window's client area as X Y WxH.
geometry() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w "x" h}'
}
# size_becomes WxH: waits up to 10 s for the window to take that size.
size_becomes() {
    for _ in $(seq 100); do
        [[ $(geometry) == *" $1" ]] && return 0
        sleep 0.1
    done
    fail "run $run: the window is $(geometry), not $1"
}
# placed_at "X Y WxH": waits up to 10 s for the window to settle there.
placed_at() {
    for _ in $(seq 100); do
        [[ $(geometry) == "$1" ]] && return 0
        sleep 0.1
    done
    fail "run $run: the window is at $(geometry), not where it was left, $1"
}
# start N ARGS...: a played window over save.db; its window id in $window.
start() {
    run=$1
    shift
    "$GAME" --seed 1 --store save.db "$@" >"played$run.out" 2>"played$run.err" &
    game=$!
    # SDL may replace its first window by one its OpenGL renderer can draw in: wait for the one that stays.
    window=
    for _ in $(seq 300); do
        local seen
        seen=$(xdotool search --onlyvisible --name "Steel Barrage" 2>/dev/null | tail -1) || true
        if [[ -n $seen && $seen == "$window" ]] && xwininfo -id "$seen" >/dev/null 2>&1; then break; fi
        window=$seen
        sleep 0.2
    done
    [[ -n $window ]] || fail "run $run: no window: $(cat "played$run.err")"
    timeout 10 xdotool windowactivate --sync "$window" || fail "run $run: the window cannot be activated"
}
# close: as the player closing the window, which writes the settings.
close() {
    kill -TERM "$game"
    local rc=0
    wait "$game" || rc=$?
    [[ $rc == 0 ]] || fail "run $run exited $rc: $(cat "played$run.err")"
}
key() {
    xdotool key --clearmodifiers "$1"
}

start 1
size_becomes 1136x640
key F11
size_becomes 1280x800
key F11
size_becomes 1136x640
key alt+Return
size_becomes 1280x800
key alt+Return
size_becomes 1136x640
xdotool windowsize "$window" 900 520
size_becomes 900x520
left=$(geometry)
close
cp settings.json settings1.json

start 2
placed_at "$left"
key F11
size_becomes 1280x800
close
cp settings.json settings2.json

start 3
size_becomes 1280x800
key F11
size_becomes 900x520
close

echo '{"window": {"x": 10, "y": 10, "width": 9' >settings.json
start 4
size_becomes 1136x640
close
DESKTOP

rc=0
xvfb-run -a -s "-screen 0 1280x800x24" bash desktop.sh >desktop.out 2>desktop.err || rc=$?
[[ $rc == 0 ]] || fail "the desktop session exited $rc: $(cat desktop.err)"

"$CHECK" expect settings1.json 1 /window/width == 900 || fail "settings1: width"
"$CHECK" expect settings1.json 1 /window/fullscreen == false || fail "settings1: fullscreen"
# A window closed in fullscreen remembers the window it goes back to.
"$CHECK" expect settings2.json 1 /window/fullscreen == true || fail "settings2: fullscreen"
"$CHECK" expect settings2.json 1 /window/height == 520 || fail "settings2: height"
