#!/usr/bin/env python3
# What copies cost the real program while they sit in the clipboard, for builds side by side. Each
# run starts a build's program on a fresh home as bench/click_latency.py does (Astera chosen in both
# libraries of the browser) and, from a quiet program, takes one of these, then reads the program's
# processor time (user + system, every thread) and resident memory over the next --span seconds:
#   one copy      Ctrl+C on Astera
#   eight copies  Ctrl+C on Astera, then on seven of its models (its five in turn, then the first
#                 two again), each chosen by a click on its row, a copy every tenth of a second
#   replaced      Ctrl+C on Astera, then, half the span later, on its smallest model (AX3 Lightdrop)
# The builds and the cases take turns, one run each a round. The table gives per case and build the
# median and the range over the rounds of the processor time, of the memory at its highest above
# where it stood before the first copy, and of the memory still held at the end of the span; each
# run's figures go to standard error as they come.
# Runs under its own virtual X server (xvfb-run, as the journeys do); run by hand, never in CI.
#   bench/copy_cost.py [--rounds N] [--span S] BUILD...   (BUILD: a folder holding brakfeld)
#   e.g. bench/copy_cost.py --rounds 5 ../base/build build
import argparse
import os
import statistics
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import click_latency  # noqa: E402
from click_latency import Failure  # noqa: E402
from journeys import factory_manufacturer, factory_model, highlighted  # noqa: E402

MODELS = 5  # Astera's models in the factory list
CASES = ("one copy", "eight copies", "replaced")


def used_seconds(pid):
    """The processor time the process has used, every thread's, user and system."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    raise Failure("no resident size for %d" % pid)


class CopyRun(click_latency.Run):
    """One start of one build, Astera chosen in both libraries, and the copies of one case timed."""

    def astera(self):
        """Fails unless one factory manufacturer, Astera, shows chosen."""
        shot = self.p.settle()
        if len([r for r in range(7) if highlighted(shot, *factory_manufacturer(r))]) != 1:
            raise Failure("Astera is not chosen in the factory library")

    def copies(self, case, span):
        """The case's input at its times from a quiet program, then its cost over `span` seconds:
        (processor seconds, highest memory above the start in MB, memory held at the end in MB)."""
        # The copy's grid has the input's focus: the click on Astera's row chose it.
        self.astera()
        plan = [(0.0, [])]
        if case == "eight copies":
            plan += [(0.1 * k, [factory_model((k - 1) % MODELS)]) for k in range(1, 8)]
        elif case == "replaced":
            plan.append((span / 2, [factory_model(0)]))
        self.quiet()
        pid = self.p.process.pid
        cpu, rss = used_seconds(pid), resident_mb(pid)
        highest = rss
        began = time.monotonic()
        for at, clicks in plan:
            while time.monotonic() < began + at:
                time.sleep(0.002)
            for point in clicks:
                self.x.click(self.p.window, *point)
            self.x.key("ctrl+c")
        while time.monotonic() < began + span:
            highest = max(highest, resident_mb(pid))
            time.sleep(0.05)
        return used_seconds(pid) - cpu, highest - rss, resident_mb(pid) - rss


def spread(values, unit, digits):
    if not values:
        return "-"
    form = "%." + str(digits) + "f"
    return (form + " %s (" + form + "-" + form + ")") % (statistics.median(values), unit, min(values), max(values))


def main():
    parser = argparse.ArgumentParser(description="Processor time and memory of copies in the clipboard.")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--span", type=float, default=20.0, help="seconds measured from the first copy")
    parser.add_argument("builds", nargs="+", help="folders holding brakfeld")
    arguments = parser.parse_args()
    builds = click_latency.builds_under_xvfb(arguments.builds)
    x = click_latency.Display()
    kept = tempfile.mkdtemp(prefix="copy-cost-")
    results = {(b, c): [] for b in builds for c in CASES}
    for round_number in range(1, arguments.rounds + 1):
        for case in CASES:
            for build in builds:
                figures = click_latency.tried(build, round_number, kept,
                                              lambda run: run.copies(case, arguments.span),
                                              lambda output: CopyRun(build, x, output, 0))
                if figures is None:
                    continue
                results[(build, case)].append(figures)
                print("  round %d, %s, %s: %.2f s processor, %.0f MB highest, %.0f MB held" %
                      ((round_number, build, case) + figures), file=sys.stderr, flush=True)
    print("Copies in the clipboard, %.0f s from the first: medians (range) of all rounds" % arguments.span)
    for i, build in enumerate(builds):
        print("  [%d] %s" % (i + 1, click_latency.describe(build)))
    print("%-14s %-5s %24s %24s %24s" % ("case", "build", "processor", "memory, highest", "memory, held"))
    for case in CASES:
        for i, build in enumerate(builds):
            runs = results[(build, case)]
            print("%-14s %-5s %24s %24s %24s" % (case, "[%d]" % (i + 1), spread([r[0] for r in runs], "s", 2),
                                                  spread([r[1] for r in runs], "MB", 0),
                                                  spread([r[2] for r in runs], "MB", 0)))
    if not os.listdir(kept):
        os.rmdir(kept)


if __name__ == "__main__":
    main()
