# The game's sound through the harness: a busy battle's mix stays under full scale with every start heard, and
# the sound pauses while the application is away and goes on after it comes back.
source "$(dirname "$0")/../lib.sh"

write_battle_scripts
{
    cat to_battle.txt
    cat <<'SCRIPT'
set tanks.1.isOpen true
set tanks.2.isOpen true
SCRIPT
    cat into_battle.txt
    cat <<'SCRIPT'
dump mix
skill 3
skill 2
wait 4
dump mix
dump state
focus off
dump state
frame
focus on
dump state
wait 0.5
dump mix
SCRIPT
} >battle.txt
play battle battle.txt --mix battle.wav

# Three tanks, the barrage, the field and the music: loud, yet no sample reaches the limiter's ceiling.
expect battle 2 /mix/seconds == 4.0
expect battle 2 /mix/fullScale == 0
within battle 2 /mix/peak -12 -1.0
within battle 2 /mix/truePeak -12 -0.5
within battle 2 /mix/loudness -30 -10
for path in sounds/defence_line sounds/shoot sounds/shoot_mashinegun sounds/rocket_fall sounds/explosion \
    sounds/def_field; do
    expect battle 3 /sounds has "{\"path\": \"$path\"}"
done

# Away: paused, and no frame runs; back: the music and the rest go on.
expect battle 3 /audioPaused == false
expect battle 4 /audioPaused == true
expect battle 5 /audioPaused == false
expect battle 5 /frame == line:4:/frame
within battle 6 /mix/rms -40 -10

# The WAV holds the whole run, 16-bit stereo at 44.1 kHz: up to the last dump's time and the half second after it.
[[ $(head -c 4 battle.wav) == RIFF ]] || fail "battle.wav is no WAV"
seconds=$(value battle 5 /time)
bytes=$(stat -c %s battle.wav)
awk -v b="$bytes" -v s="$seconds" 'BEGIN { e = 44 + 4 * int((s + 0.5) * 44100 + 0.5); exit !(b >= e - 4 && b <= e + 4) }' ||
    fail "battle.wav: $bytes bytes for $seconds + 0.5 s"
