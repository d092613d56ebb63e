# `window` refits the stage: scale and place of the container in `dump scene`, black bars in `shot`, and taps
# in the bars reach nothing.
source "$(dirname "$0")/../lib.sh"

cat >letterbox.txt <<'SCRIPT'
until loaded
window 800 600
wait 0.5
tap play
wait 0.2
shot slide.png
wait 2
dump scene
shot bars.png
hit -5 -5
hit 5 5
window 1920 1080
dump scene
window 1024 768
dump scene
window 1136 640
dump scene
SCRIPT
play letterbox letterbox.txt

stage=/root/children/0/sprite
expect letterbox 1 $stage/type == '"fill"'
expect letterbox 1 $stage/scaleX '~=' 0.7042253521126761
expect letterbox 1 $stage/scaleY '~=' 0.7042253521126761
expect letterbox 1 $stage/x == 0
expect letterbox 1 $stage/y '~=' 74.64788732394365
expect letterbox 1 $stage/clip == '[0, 0, 1136, 640]'
expect letterbox 1 $stage/bounds == '[0, 0, 1136, 640]'
expect letterbox 2 /hit == '[]'
expect letterbox 3 /hit has "$(value letterbox 1 /root/children/0/id)"
expect letterbox 4 $stage/scaleX == 1
expect letterbox 4 $stage/x == 392
expect letterbox 4 $stage/y == 220
expect letterbox 5 $stage/scaleX '~=' 0.9014084507042254
expect letterbox 5 $stage/x == 0
expect letterbox 5 $stage/y '~=' 95.54929577464789
expect letterbox 6 $stage/scaleX == 1
expect letterbox 6 $stage/x == 0
expect letterbox 6 $stage/y == 0

# Halfway through the slide the title's lower half fills the top of the stage and the outgoing play button
# sits at its bottom; both are cut at the stage's edges instead of showing in the bars.
"$CHECK" png slide.png 800 600 400 10 000000 400 73 000000 400 80 nonblack 400 520 nonblack 400 528 000000 \
    || fail "the slide's clip"
# The title's art fills the stage, from y 74.6 to 525.4 of the window; the bars above and below stay black.
"$CHECK" png bars.png 800 600 400 10 000000 400 73 000000 400 76 nonblack 400 523 nonblack 400 527 000000 \
    400 590 000000 || fail "the bars"
