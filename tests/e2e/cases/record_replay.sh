# A recorded scripted session replays to the same dumps, and the same script and seed give the same run.
source "$(dirname "$0")/../lib.sh"

cat >session.txt <<'SCRIPT'
until loaded
wait 0.5 0.02
tap play
frame 0.013 7
window 900 700
focus off
frame 1 5
wait 3
focus on
set money 42.25
set tanks.1.isOpen 1
until screen MenuScreen 0.031
wait 2.2
hit 1020 550
tap sound
wait 0.5
move 190 550
frame
down 700 420
up 700 420
move 1100 20
frame 0.02 3
move 190 550
frame
dump state
dump scene
SCRIPT
play original session.txt --seed 77 --record session.rec
play again session.txt --seed 77

head -n 1 session.rec | grep -qx '# steelbarrage record 1' || fail "the record's version line: $(head -n 1 session.rec)"
grep -qx 'seed 77' session.rec || fail "the record's seed"
cmp -s original.out again.out || fail "the same script and seed gave other dumps"

# The replay takes everything from the record: no seed or window of its own.
run replay --headless --store :memory: --script session.rec
[[ $(cat replay.rc) == 0 ]] || fail "the replay exited $(cat replay.rc): $(cat replay.err)"
cmp -s original.out replay.out || fail "the replay gave other dumps: $(diff original.out replay.out | head -c 2000)"
expect replay 2 /gameData/money == 42.25
expect replay 2 /isOnSound == false
# The last hover left the more button grown.
grep -q '"asset":"main_screen/more_button","x":190.0,"y":550.0,"anchorX":[0-9.]*,"anchorY":[0-9.]*,"scaleX":1.02,' \
    replay.out || fail "the hover did not grow the more button"
