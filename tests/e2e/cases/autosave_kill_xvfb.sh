# A game in a window under a virtual X display, killed with SIGKILL in the middle of play: the next start has
# the tank bought at the start and the coins of at most 30 s before the kill.
source "$(dirname "$0")/../lib.sh"

command -v xvfb-run >/dev/null || exit 77
write_battle_scripts
# The system's GL and D-Bus libraries leak a little at exit, in modules already unloaded, past naming.
export ASAN_OPTIONS=detect_leaks=0

# The game writes its own pid down, so that the kill reaches it and not xvfb-run.
coproc PLAYING {
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash -c 'echo $$ >game.pid; exec "$0" "$@"' \
        "$GAME" --seed 1 --store save.db --script - 2>game.err
}
send() { printf '%s\n' "$@" >&"${PLAYING[1]}"; }
lines=0
dump() {
    send "dump state"
    local line
    IFS= read -r line <&"${PLAYING[0]}" || fail "the game ended: $(cat game.err)"
    printf '%s\n' "$line" >>game.out
    lines=$((lines + 1))
}

send "$(cat to_battle.txt)" "set money 1000" "$(cat into_battle.txt)" "hangar open" "frame" \
    "tap tank2.buy" "frame" "hangar close" "frame" "set tanks.0.damage 10"
# 65 s of battle in frames of 0.1 s (a window draws every one), a dump every 5 s; line 7 is 35 s in.
for ((i = 0; i < 13; i++)); do
    send "wait 5 0.1"
    dump
done
send "wait 3 0.1"
sleep 0.3
kill -9 "$(cat game.pid)"
wait "$PLAYING_PID" 2>/dev/null || true

expect game 1 /gameData/tanks/1/isOpen == true
printf '%s\n' "until loaded" "dump state" >next.txt
play next next.txt --store save.db
expect next 1 /gameData/tanks/1/isOpen == true
within next 1 /gameData/money "$(value game 7 /gameData/money)" "$(value game 13 /gameData/money)"
