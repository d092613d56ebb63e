# Fullscreen on a 1920x1080 screen under a virtual display with a window manager: the window at start asks for
# the HD set, and the stage fills the screen's height.
source "$(dirname "$0")/../lib.sh"

for tool in xvfb-run openbox; do command -v $tool >/dev/null || exit 77; done

# The system's GL and D-Bus libraries leak a little at exit, in modules already unloaded, past naming.
export ASAN_OPTIONS=detect_leaks=0
export GAME

cat >fullscreen.txt <<'SCRIPT'
until loaded
tap play
until screen MenuScreen
wait 2
dump state
dump scene
shot fullscreen.png
SCRIPT
cat >desktop.sh <<'DESKTOP'
set -euo pipefail
openbox >/dev/null 2>&1 &
sleep 0.5
"$GAME" --seed 1 --store :memory: --fullscreen --script fullscreen.txt >fullscreen.out 2>fullscreen.err
DESKTOP
rc=0
xvfb-run -a -s "-screen 0 1920x1080x24" bash desktop.sh || rc=$?
[[ $rc == 0 ]] || fail "the fullscreen run exited $rc: $(cat fullscreen.err)"

expect fullscreen 1 /artScale == 2
expect fullscreen 2 /root/children/0/sprite/scaleX == 1.6875
expect fullscreen 2 /root/children/0/sprite/y == 0
"$CHECK" png fullscreen.png 1920 1080 960 0 nonblack 960 1079 nonblack 10 540 nonblack 1909 540 nonblack \
    || fail "the stage does not fill the screen's height"
