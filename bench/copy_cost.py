#!/usr/bin/env python3
# What copies cost the real program while they sit in the clipboard, for builds side by side. Each
# run starts a build's program on a fresh home as bench/click_latency.py does (Astera chosen in both
# libraries of the browser) and, from a quiet program, takes one of these, then reads the program's
# processor time (user + system, every thread) and resident memory over the next --span seconds:
#   one copy      Ctrl+C on Astera
#   eight copies  Ctrl+C on Astera, then on seven of its models (its five in turn, then the first
#                 two again), each chosen by a click on its row, a copy every tenth of a second
# The builds and the cases take turns, one run each a round. The table gives per case and build the
# median and the range over the rounds of the processor time, of the memory at its highest above
# where it stood before the first copy, and of the memory still held at the end of the span; each
# run's figures go to standard error as they come.
# Runs under its own virtual X server (xvfb-run, as the journeys do); run by hand, never in CI.
#   bench/copy_cost.py [--rounds N] [--span S] BUILD...   (BUILD: a folder holding brakfeld)
#   e.g. bench/copy_cost.py --rounds 5 ../base/build build
import argparse
import contextlib
import os
import shutil
import signal
import statistics
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import click_latency  # noqa: E402
from click_latency import driver, Failure  # noqa: E402
from journeys import factory_manufacturer, factory_model, highlighted  # noqa: E402

MODELS = 5  # Astera's models in the factory list
CASES = ("one copy", "eight copies")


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


def one_run(build, x, case, span, round_number, kept):
    """(processor, highest, held) of one run of the case, or None after two failed tries."""
    for attempt in (1, 2):
        output = tempfile.mkdtemp(prefix="run-", dir=kept)
        run = None
        try:
            with open(os.devnull, "w") as nowhere, contextlib.redirect_stdout(nowhere):
                run = CopyRun(build, x, output, 0)
                run.prepare()
                figures = run.copies(case, span)
            shutil.rmtree(output, ignore_errors=True)
            return figures
        except (Failure, OSError) as failure:
            print("  round %d, %s, %s, try %d failed: %s (pictures in %s)" % (round_number, build, case, attempt,
                                                                             failure, output), file=sys.stderr)
            time.sleep(5)
        finally:
            if run is not None:
                run.close()
            if driver.GRABBER is not None:
                driver.GRABBER.stop()
    return None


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
    builds = [os.path.abspath(b) for b in arguments.builds]
    for build in builds:
        if not os.path.isfile(os.path.join(build, "brakfeld")):
            sys.exit("no brakfeld in " + build)
    driver.under_xvfb([os.path.abspath(__file__)] + sys.argv[1:])
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    signal.signal(signal.SIGINT, signal.default_int_handler)
    driver.GRAB = next((g for g in (os.path.join(b, "tests", "e2e", "grab_window") for b in builds)
                        if os.path.exists(g)), None)
    x = click_latency.Display()
    kept = tempfile.mkdtemp(prefix="copy-cost-")
    results = {(b, c): [] for b in builds for c in CASES}
    for round_number in range(1, arguments.rounds + 1):
        for case in CASES:
            for build in builds:
                figures = one_run(build, x, case, arguments.span, round_number, kept)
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
