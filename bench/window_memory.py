#!/usr/bin/env python3
"""The window's peak memory against a bare window's: each round runs lagoon_bare_window (an SDL
window with the game's GL context, one frame) and the game through bench/one_minute.scenario
(a minute of game time, every frame drawn and presented), reads the maximum resident set size
of each from the kernel, and prints both and their ratio. Binaries given with --before run in
turn with the new one, so all meet the same machine.

    bench/window_memory.py [--binary build/lagoon] [--bare build/bench/lagoon_bare_window]
                           [--before OLD/lagoon] [--runs 3]

Needs a display (DISPLAY); the figures in bench/README.md come from Xvfb with software GL:
    xvfb-run -a -s "-screen 0 1920x2400x24" env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \\
        bench/window_memory.py --before /tmp/before/build/lagoon
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def peak_kib(command):
    """Runs `command` to its end; its peak resident memory in KiB. Exits naming it if it fails."""
    with tempfile.TemporaryFile() as errors:
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            errors.seek(0)
            said = errors.read().decode(errors="replace").strip()
            sys.exit(f"window_memory: {command[0]} failed (exit {child.returncode}): {said[-400:]}")
    return usage.ru_maxrss


def game_peak(binary):
    with tempfile.TemporaryDirectory(prefix="lagoon-memory-") as folder:
        return peak_kib([binary, "--window", "540x1170", "--data-dir", os.path.join(folder, "data"),
                         "--script", os.path.join(HERE, "one_minute.scenario")])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/lagoon")
    parser.add_argument("--bare", default="build/bench/lagoon_bare_window")
    parser.add_argument("--before", action="append", default=[], help="an older lagoon, run in turn with --binary")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("window_memory: no DISPLAY; run it under xvfb-run (see the top of this file)")
    games = args.before + [args.binary]
    for path in [args.bare] + games:
        if not os.access(path, os.X_OK):
            sys.exit(f"window_memory: {path} is not a program (build it first)")
    bare, peaks = [], {game: [] for game in games}
    for run in range(args.runs):
        bare.append(peak_kib([args.bare]))
        for game in games:
            peaks[game].append(game_peak(game))
        print(f"round {run + 1}: bare {bare[-1]} KiB, " +
              ", ".join(f"{game} {peaks[game][-1]} KiB" for game in games), flush=True)
    bare_median = statistics.median(bare)
    print(f"bare window: {bare_median / 1024:.1f} MiB peak (median of {args.runs})")
    for game in games:
        median = statistics.median(peaks[game])
        print(f"{game}: {median / 1024:.1f} MiB peak, {median / bare_median:.2f}x the bare window")


if __name__ == "__main__":
    main()
