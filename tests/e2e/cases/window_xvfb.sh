# The same script in a real window under a virtual X display, with a screenshot read back from the window.
source "$(dirname "$0")/../lib.sh"

command -v xvfb-run >/dev/null || exit 77

cat >window.txt <<'SCRIPT'
until loaded
wait 0.5
tap play
until screen MenuScreen
wait 2
dump state
shot title.png
window 800 600
frame
dump scene
shot title_800.png
SCRIPT
# The system's GL and D-Bus libraries leak a little at exit, in modules already unloaded, past naming.
export ASAN_OPTIONS=detect_leaks=0
rc=0
xvfb-run -a -s "-screen 0 1280x800x24" "$GAME" --seed 1 --store :memory: --script window.txt >window.out \
    2>window.err || rc=$?
[[ $rc == 0 ]] || fail "the window run exited $rc: $(cat window.err)"

expect window 1 /screen == '"MenuScreen"'
"$CHECK" png title.png 1136 640 568 320 nonblack || fail "the title shot"
"$CHECK" png title_800.png 800 600 400 10 000000 400 300 nonblack || fail "the 800x600 title shot"
expect window 2 /root/children/0/sprite/scaleX '~=' 0.7042253521126761
