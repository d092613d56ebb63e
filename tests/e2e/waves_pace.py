#!/usr/bin/env python3
"""Plays area 1 headless by tapping the first enemy of the battle's list every 0.1 s, and records the run.

    waves_pace.py GAME RECORD [SEED]

Prints the game time from the battle's first frame to the boss's death (the area becomes 2) and to the new
wave's arrival. RECORD is a replayable script of the same run, so that the whole process can be timed on
its own: `time GAME --headless --script RECORD`.
"""
import json
import subprocess
import sys

TAP_EVERY = 0.1
FRAME = 1 / 60
LIMIT = 3600


def main():
    game, record = sys.argv[1], sys.argv[2]
    seed = sys.argv[3] if len(sys.argv) > 3 else "1"
    proc = subprocess.Popen([game, "--headless", "--seed", seed, "--store", ":memory:", "--record", record,
                             "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(line):
        proc.stdin.write(line + "\n")
        proc.stdin.flush()

    def state():
        send("dump state")
        return json.loads(proc.stdout.readline())

    for line in ["until loaded", "set isTutorComplete true", "tap play", "until screen MenuScreen",
                 "wait 2", "tap play", "until screen GameScreen"]:
        send(line)
    start = state()["time"]
    boss_death = new_wave = None
    while new_wave is None:
        now = state()
        battle = now["battle"]
        if now["time"] - start > LIMIT:
            sys.exit("no new area after %d s of game time" % LIMIT)
        if boss_death is None and now["gameData"]["level"] == 2:
            boss_death = now["time"] - start
        if boss_death is not None and battle["enemies"]:
            new_wave = now["time"] - start
            break
        if battle["enemies"]:
            left, top, right, bottom = battle["enemies"][0]["bounds"]
            send("press %r %r" % ((left + right) / 2, (top + bottom) / 2))
        send("wait %r %r" % (TAP_EVERY, FRAME))
    proc.stdin.close()
    proc.wait()
    print("boss of area 1 destroyed after %.2f s of game time; area 2's first wave after %.2f s"
          % (boss_death, new_wave))


if __name__ == "__main__":
    main()
