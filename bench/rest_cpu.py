#!/usr/bin/env python3
"""The CPU the game uses at rest in the window: each binary plays the start of the game (the
tutorial closed, nothing touched), is left alone until it has settled, and its processor time
(every thread's, user and system) is read over the next stretch of real time. Binaries given
with --before run in turn with the new one, so both meet the same load on the machine.

    bench/rest_cpu.py [--binary build/lagoon] [--before OLD/lagoon] [--settle 12] [--seconds 20]
                      [--runs 3] [-- EXTRA LAGOON OPTIONS]

Needs a display (DISPLAY); the figures in bench/README.md come from Xvfb with software GL:
    xvfb-run -a -s "-screen 0 1920x2400x24" env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \\
        bench/rest_cpu.py --before /tmp/before/build/lagoon
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SCENARIO = "wait 1\ncall ManagerScript.AdvanceTutorial 8\nwait 1\n"


def cpu_seconds(pid):
    """User and system time of every thread of `pid` so far, in seconds."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks  # utime, stime


def measure(binary, settle, seconds, extra):
    with tempfile.TemporaryDirectory(prefix="lagoon-rest-") as folder:
        script = os.path.join(folder, "rest.scenario")
        with open(script, "w") as out:
            out.write(SCENARIO)
        command = [binary, "--window", "540x1170", "--data-dir", os.path.join(folder, "data"),
                   "--script", script, "--stay", *extra]
        game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(settle)
            if game.poll() is not None:
                sys.exit(f"rest_cpu: {binary} ended early (exit code {game.returncode})")
            start_cpu, start = cpu_seconds(game.pid), time.monotonic()
            time.sleep(seconds)
            used, wall = cpu_seconds(game.pid) - start_cpu, time.monotonic() - start
        finally:
            game.send_signal(signal.SIGINT)  # the window closes as when the player closes it
            try:
                game.wait(timeout=10)
            except subprocess.TimeoutExpired:
                game.kill()
        return used / wall


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "lagoon"))
    parser.add_argument("--before", help="the build to compare with, run in turn")
    parser.add_argument("--settle", type=float, default=12.0, help="seconds before measuring (past the 10 s to rest)")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("extra", nargs="*", help="options for both binaries")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("rest_cpu: needs a display (run it under xvfb-run)")
    builds = [("after", args.binary)] + ([("before", args.before)] if args.before else [])
    cores = {name: [] for name, _ in builds}
    for _ in range(args.runs):
        for name, binary in builds:
            cores[name].append(measure(binary, args.settle, args.seconds, args.extra))
    for name, _ in builds:
        runs = ", ".join(f"{value:.2f}" for value in cores[name])
        print(f"{name}: median {statistics.median(cores[name]):.2f} cores at rest ({runs})")
    if args.before:
        ratio = statistics.median(cores["after"]) / statistics.median(cores["before"])
        print(f"after / before: {ratio:.2f}")


if __name__ == "__main__":
    main()
