# The two art sets: the window at start chooses one, the letterbox fills up to twice the stage with the HD set,
# and nothing the game does or places differs between them but the pictures' resolution.
source "$(dirname "$0")/../lib.sh"
write_battle_scripts

cat >moment.txt to_battle.txt into_battle.txt - <<'SCRIPT'
wait 3
dump state
dump scene
shot battle.png
hangar open
wait 1
dump state
dump scene
shot hangar.png
SCRIPT
cat >start.txt <<'SCRIPT'
dump state
until loaded
dump scene
window 1136 640
dump state
dump scene
window 2272 1280
dump scene
SCRIPT

# The same scripted run with each set, in the same window: the dumps agree but for artScale.
mkdir one two
(cd one && play moment ../moment.txt --art 1)
(cd two && play moment ../moment.txt --art 2)
expect one/moment 1 /artScale == 1
expect two/moment 1 /artScale == 2
sed 's/"artScale":2/"artScale":1/' two/moment.out | cmp - one/moment.out || fail "the dumps differ between the sets"

# The HD set's shot of the same moment in a window of twice the stage, each 2x2 block averaged, is the standard
# set's shot: on average within 1 of 255 a channel, and at most 0.5 % of the pixels off by more than 64 (edges
# the two resolutions anti-alias differently; measured: 0.30 and 0.05 % in battle, 0.33 and 0.10 % in the
# hangar).
(cd two && play big ../moment.txt --art 2 --window 2272x1280)
for moment in battle hangar; do
    "$CHECK" halves two/$moment.png one/$moment.png 1 64 0.005 || fail "the $moment shot of the two sets"
done

# Chosen at start by the window: twice the stage gets the HD set and fills the window, the stage's own size
# the standard set.
play auto_big start.txt --window 2272x1280
expect auto_big 1 /artScale == 2
expect auto_big 2 /root/children/0/sprite/scaleX == 2
expect auto_big 2 /root/children/0/sprite/x == 0
expect auto_big 2 /root/children/0/sprite/y == 0
"$CHECK" png two/hangar.png 2272 1280 0 0 nonblack 2271 0 nonblack 0 1279 nonblack 2271 1279 nonblack \
    || fail "the HD set leaves bars in a window of twice the stage"
# The set is kept for the run: a smaller window rescales the HD stage, a larger one the standard stage only up
# to one pixel a pixel.
expect auto_big 3 /artScale == 2
expect auto_big 4 /root/children/0/sprite/scaleX == 1
expect auto_big 5 /root/children/0/sprite/scaleX == 2
play auto_small start.txt
expect auto_small 1 /artScale == 1
expect auto_small 5 /root/children/0/sprite/scaleX == 1
expect auto_small 5 /root/children/0/sprite/x == 568
# The standard set is never shown magnified: a window of twice the stage keeps it at one pixel a pixel.
play forced_small start.txt --window 2272x1280 --art 1
expect forced_small 2 /root/children/0/sprite/scaleX == 1
