# Start → loading screen → title → battle, each press aimed where `hit` finds the play button.
source "$(dirname "$0")/../lib.sh"

cat >flow.txt <<'SCRIPT'
dump state
until loaded
dump state
wait 0.5
dump scene
hit 568 320
hit 20 20
press 20 20
frame
dump state
tap play
until screen MenuScreen
dump state
wait 2
dump state
dump scene
hit 568 550
tap play
until screen GameScreen
wait 0.5
dump state
shot title_and_battle.png
SCRIPT
play flow flow.txt

# Nothing is shown, and no game state exists, until the bootstrap pack has loaded.
expect flow 1 /frame == 0
expect flow 1 /screen == null
expect flow 1 /gameData == null
expect flow 2 /screen == '"PreloaderScreen"'
expect flow 2 /gameData/money == 0
expect flow 2 /isOnSound == true

button=$("$CHECK" find flow.out 3 main_screen/play_button)
expect flow 4 /hit/0 == "$button"
# Away from the button only the stage's backdrop takes a press, and it changes nothing.
expect flow 5 /hit == "[$(value flow 3 /root/children/0/id)]"
expect flow 6 /screen == '"PreloaderScreen"'

expect flow 7 /screen == '"MenuScreen"'
expect flow 7 /transition == true
# One-shots start up to 4 dB below full volume, the variation drawn from the audio's own stream.
expect flow 7 /sounds == '[{"path": "empty", "volume": 0.8739132084305934, "loop": false},
                          {"path": "sounds/defence_line", "volume": 0, "loop": true},
                          {"path": "sounds/btn_click", "volume": 0.7704042929753269, "loop": false}]'
expect flow 8 /transition == false
expect flow 8 /sounds == '[]'

button=$("$CHECK" find flow.out 9 main_screen/play_button)
expect flow 10 /hit/0 == "$button"
expect flow 11 /screen == '"GameScreen"'
expect flow 11 /events/eventHurtEnemy == 0
expect flow 11 /ads == 0
expect flow 11 /saves == 0

"$CHECK" png title_and_battle.png 1136 640 568 320 nonblack || fail "the battle shot"
