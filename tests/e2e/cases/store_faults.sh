# The store fails under a game in play, on a tiny filesystem of its own (a tmpfs in a mount namespace of the
# case): the disk fills up, then the folder turns read-only, then the save file vanishes. The game plays
# on; a save it cannot write (a boss kill's, a 30 s one's) is not counted and the store keeps the last whole
# save; once the fault is over the next save lands (after the file vanished, in a new file at its path).
if [[ -z ${SB_STORE_NAMESPACE:-} ]]; then
    probe=$(mktemp -d)
    unshare --map-root-user --mount mount -t tmpfs tmpfs "$probe" 2>/dev/null || {
        rmdir "$probe"
        echo "no tmpfs of its own here"
        exit 77
    }
    rmdir "$probe"
    SB_STORE_NAMESPACE=1 exec unshare --map-root-user --mount bash "$0" "$@"
fi
source "$(dirname "$0")/../lib.sh"
write_battle_scripts
mkdir store
mount -t tmpfs -o size=256k tmpfs store

coproc PLAYING { exec "$GAME" --headless --seed 1 --store store/save.db --script - 2>game.err; }
pid=$PLAYING_PID
send() { printf '%s\n' "$@" >&"${PLAYING[1]}"; }
lines=0
# dump: one state line into game.out; its number is in $lines.
dump() {
    send "dump state"
    local line
    IFS= read -r line <&"${PLAYING[0]}" || fail "the game ended: $(cat game.err)"
    printf '%s\n' "$line" >>game.out
    lines=$((lines + 1))
}
# until_boss_killed N: plays until N interstitial requests, one per boss kill, have been made, and the level
# change that follows (with its save) is over.
until_boss_killed() {
    for ((i = 0; i < 200; i++)); do
        send "wait 5"
        dump
        if [[ $(value game "$lines" /ads) -ge $1 ]]; then
            send "wait 5"
            dump
            return
        fi
    done
    fail "no boss kill number $1"
}
# The level that a new start finds in the store.
stored_level() {
    printf 'until loaded\ndump state\n' >start.txt
    play start start.txt --store store/save.db
    value start 1 /gameData/level
}

send "$(cat to_battle.txt)" "set tanks.0.damage 1e9" "set tanks.0.crit 1e9" "$(cat into_battle.txt)"
until_boss_killed 1
[[ $(value game "$lines" /saves) -ge 1 ]] || fail "the first boss kill did not save"

# fault_and_recovery NAME BEGIN END: a boss kill whose save the fault spoils, then one after it.
fault_and_recovery() {
    local name=$1 saves stored
    saves=$(value game "$lines" /saves)
    # The level change has just saved: the store holds the level now shown.
    stored=$(value game "$lines" /gameData/level)
    eval "$2"
    until_boss_killed $(($(value game "$lines" /ads) + 1))
    expect game "$lines" /saves == "$saves"
    [[ $(stored_level) == "$stored" ]] || fail "$name: the store lost its last whole save"
    eval "$3"
    until_boss_killed $(($(value game "$lines" /ads) + 1))
    [[ $(value game "$lines" /saves) -gt $saves ]] || fail "$name: no save counted after the fault"
    [[ $(stored_level) == $(value game "$lines" /gameData/level) ]] || fail "$name: the next save is not stored"
}

fault_and_recovery "a full disk" "dd if=/dev/zero of=store/filler bs=4k 2>/dev/null || true" "rm store/filler"
fault_and_recovery "a read-only folder" "mount --bind store store && mount -o remount,bind,ro store" "umount store"

rm store/save.db
saves=$(value game "$lines" /saves)
until_boss_killed $(($(value game "$lines" /ads) + 1))
[[ $(value game "$lines" /saves) -gt $saves ]] || fail "no save counted after the file vanished"
[[ $(stored_level) == $(value game "$lines" /gameData/level) ]] || fail "the save after the file vanished is not stored"

eval "exec ${PLAYING[1]}>&-"
wait "$pid" || fail "the game exited $?: $(cat game.err)"
