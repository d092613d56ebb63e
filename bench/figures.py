#!/usr/bin/env python3
"""The game's performance figures beside their goals, measured as whole runs of the built binary.

Each figure is taken over several runs and shown as min / median / max. Window figures run under a
private Xvfb server (started once, so its own start-up is not counted) and are left out where Xvfb is
missing. --short runs every figure once on shortened scripts: it checks that the measuring works and
judges no time. The exit status is 0 unless a run of the game or of a benchmark fails.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SCRIPTS = Path(__file__).resolve().parent / "scripts"
FRAME_DT = "0.016666666666666666"


class RunFailed(Exception):
    pass


def run(command, script, env=None, cpus=None):
    """Runs the command with the script on standard input; returns (wall s, cpu s, peak RSS MB, stdout)."""
    def pin():
        if cpus:
            os.sched_setaffinity(0, cpus)

    with tempfile.TemporaryFile() as out:
        start = time.monotonic()
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=out, stderr=subprocess.PIPE,
                                   env=env, preexec_fn=pin)
        # The script is small: it fits the pipe, so writing it first cannot block on the child's output.
        process.stdin.write(script.encode())
        process.stdin.close()
        errors = process.stderr.read()
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.monotonic() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            raise RunFailed(f"{' '.join(command)} exited {process.returncode}: {errors.decode().strip()}")
        out.seek(0)
        return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024, out.read().decode()


def script(name):
    return (SCRIPTS / name).read_text()


def busy_battle(short):
    """The busy-battle script split into its preamble and its frames (shortened to 60 in short mode)."""
    lines = script("busy_battle.txt").splitlines(keepends=True)
    first = next(i for i, line in enumerate(lines) if line.startswith("frame"))
    # The press that precedes the first frame belongs to the frames.
    preamble, frames = lines[:first - 1], lines[first - 1:]
    if short:
        frames = frames[:24]
    count = sum(int(line.split()[2]) for line in frames if line.startswith("frame"))
    return "".join(preamble), frames, count


def all_skills(text):
    """The same battle with the repair and the field switched on beside the rocket barrage."""
    return text.replace("skill 3\n", "skill 3\nskill 1\nskill 2\n", 1)


def tapping_battle(preamble, short):
    """Seconds of battle with a tap every frame and a rocket barrage every second; returns (script, seconds)."""
    seconds = 2 if short else 60
    second = "skill 3\n" + f"press 900 330\nframe {FRAME_DT} 1\n" * 60
    return preamble + second * seconds, seconds


def shortened(text, short, seconds):
    """In short mode, the long waits of the battle last `seconds`; the short ones that let buttons pop in stay."""
    if not short:
        return text
    return "".join(f"wait {seconds}\n" if line.startswith("wait ") and float(line.split()[1]) > 5 else line
                   for line in text.splitlines(keepends=True))


class Xvfb:
    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24",
                                        "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as display:
            number = display.readline().strip()
        if not number:
            raise RunFailed("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number)
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()


def stats(samples):
    return min(samples), statistics.median(samples), max(samples)


def draw_pass_ratio(build, short):
    """The draw pass against a plain SDL loop drawing the same 200 quads (Google Benchmark, median)."""
    bench = build / "bench" / "draw_bench"
    repetitions = "1" if short else "5"
    result = subprocess.run([str(bench), "--benchmark_format=json", "--benchmark_filter=/200$",
                             f"--benchmark_repetitions={repetitions}",
                             "--benchmark_min_time=0.01" if short else "--benchmark_min_time=0.2"],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise RunFailed(f"draw_bench exited {result.returncode}: {result.stderr.strip()}")
    times = {}
    for b in json.loads(result.stdout)["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        times.setdefault(b["run_name"].split("/")[0], []).append(b["real_time"])
    ratio = [a / b for a, b in zip(times["OurDrawPass"], times["PlainSdlLoop"])]
    submit = [a / b for a, b in zip(times["SubmitOurDrawPass"], times["SubmitPlainLoop"])]
    return ratio, submit


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release", help="the build folder (default build/release)")
    parser.add_argument("--runs", type=int, default=5, help="counted runs of each figure (default 5)")
    parser.add_argument("--short", action="store_true", help="one run of each on short scripts; no goals")
    args = parser.parse_args()
    build = Path(args.build).resolve()
    binary = build / "game" / "steelbarrage"
    runs = 1 if args.short else args.runs
    base = [str(binary), "--seed", "1", "--store", ":memory:", "--script", "-"]
    headless = base + ["--headless"]
    window = shutil.which("Xvfb") is not None

    title = script("title.txt")
    hour = shortened(script("hour_battle.txt"), args.short, 0.2)
    minute = shortened(script("battle_minute.txt"), args.short, 0.2)
    preamble, frames, frame_count = busy_battle(args.short)
    busy = preamble + "".join(frames)
    # A dump after every few frames reads the draw calls of the frame just shown.
    busy_dumped = preamble + "".join(line + ("dump state\n" if line.startswith("frame") else "") for line in frames)

    rows = []

    def warm_up(command, text, env=None, cpus=None):
        # The files in the page cache, as for a player's second start.
        if not args.short:
            run(command, text, env, cpus)

    def figure(label, goal, unit, command, text, pick, env=None, cpus=None):
        warm_up(command, text, env, cpus)
        samples = [pick(run(command, text, env, cpus)) for _ in range(runs)]
        rows.append((label, goal, unit, stats(samples)))

    figure("start-up to the title, headless", "<= 0.04", "s", headless, title, lambda r: r[0])
    figure("peak memory, an hour of play, headless", "<= 60", "MB", headless, hour, lambda r: r[2])
    if window:
        with Xvfb() as x:
            figure("start-up to the title, window", "<= 0.30", "s", base, title, lambda r: r[0], x.env)
            figure("peak memory, a minute of battle, window", "<= 100", "MB", base, minute, lambda r: r[2],
                   x.env)
            # A player's machine has a sound card: SDL's dummy driver opens a device that takes the mix as one
            # would, so the sounds are decoded and played (without one, nothing is).
            sound = dict(x.env, SDL_AUDIODRIVER="dummy")
            figure("  the same with a sound device", "<= 100", "MB", base, minute, lambda r: r[2], sound)
            figure("start-up to the title, window with a sound device", "<= 0.30", "s", base, title,
                   lambda r: r[0], sound)

            def most_draw_calls(result):
                dumps = [json.loads(line) for line in result[3].splitlines() if line.startswith("{")]
                return max(d["render"]["drawCalls"] for d in dumps)

            figure("draw calls, busiest battle frame, window", "<= 8", "", base, busy_dumped, most_draw_calls,
                   x.env)
            figure("  the same with all three skills on", "<= 6", "", base, all_skills(busy_dumped),
                   most_draw_calls, x.env)

            def longest_frames(result, stretches):
                frames = [json.loads(line)["frames"] for line in result[3].splitlines()
                          if line.startswith('{"frames"')]
                return max(frames[i]["longestMs"] for i in stretches)

            # The first stretch is the loading and the title's pop-ins; each later one a change of screen.
            changes = script("screen_changes.txt")
            figure("longest frame of a screen change, window", "", "ms", base, changes,
                   lambda r: longest_frames(r, range(1, 7)), x.env)
            with tempfile.TemporaryDirectory() as folder:
                stored = [str(binary), "--seed", "1", "--store", os.path.join(folder, "save.db"), "--script", "-"]
                saves = shortened(script("saves.txt"), args.short, 0.2)
                figure("longest frame with a save, window", "", "ms", stored, saves,
                       lambda r: longest_frames(r, (1, 3)), x.env)
            # Two cores, as a weak machine has: the first two this process may use.
            two = set(sorted(os.sched_getaffinity(0))[:2])
            samples = []
            warm_up(base, busy, x.env, two)
            for _ in range(runs):
                full = run(base, busy, x.env, two)[1]
                start = run(base, preamble, x.env, two)[1]
                samples.append((full - start) / frame_count * 1000)
            rows.append(("CPU per busy battle frame, window, 2 cores", "<= 4", "ms", stats(samples)))
    tapping, seconds = tapping_battle(preamble, args.short)
    speeds, cpu_speeds = [], []
    warm_up(headless, tapping)
    for _ in range(runs):
        full = run(headless, tapping)
        start = run(headless, preamble)
        speeds.append(seconds / max(full[0] - start[0], 1e-6))
        cpu_speeds.append(seconds / max(full[1] - start[1], 1e-6))
    rows.append(("headless battle, a tap a frame, a barrage a second", ">= 3000", "x real time", stats(speeds)))
    # On a shared machine the wall time also counts the turns the process waited for a core.
    rows.append(("  the same over processor time", "", "x real time", stats(cpu_speeds)))
    pack = sum(f.stat().st_size for f in (build / "assets" / "game").rglob("*") if f.is_file())
    rows.append(("the game pack on disk", "<= 3.0", "MB", (pack / 1e6,) * 3))
    ratio, submit = draw_pass_ratio(build, args.short)
    rows.append(("draw pass / plain SDL loop, 200 quads", "<= 1.25", "x", stats(ratio)))
    rows.append(("  the same, submission only", "", "x", stats(submit)))

    print(f"{'figure':<52} {'min':>9} {'median':>9} {'max':>9}  goal")
    for label, goal, unit, (low, mid, high) in rows:
        print(f"{label:<52} {low:>9.3f} {mid:>9.3f} {high:>9.3f}  {goal} {unit}".rstrip())
    if not window:
        print("(window figures left out: no Xvfb)")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RunFailed as failure:
        print(f"figures: {failure}", file=sys.stderr)
        sys.exit(1)
