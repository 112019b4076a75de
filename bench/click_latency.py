#!/usr/bin/env python3
# Outside-in click latency of the real program after its largest steps, for builds side by side.
# Each run starts a build's program on a fresh home whose user library holds Astera, chooses Astera
# on both sides of the browser and takes these steps, each followed 30 ms (--delay) after its input
# by a click on a factory model's row, timed from the click until that row shows highlighted:
#   idle                   the same click with nothing going on (at the start, middle and end)
#   remove/undo/redo model the removal of FP3 Hyperion Tube (confirmed with Return), Ctrl+Z, Ctrl+Y
#   paste model            Ctrl+V after Ctrl+C of FP3 Hyperion Tube
#   remove/undo/redo/paste manufacturer   the same for the whole of Astera
#   copy model, copy manufacturer         the factory's FP3 Hyperion Tube and Astera by their ">>"
#   edit/remove pasted model, edit/remove copied model   the model that the paste or the copy just
#                          added, opened by the browser's Edit (not clicked after: the editor covers
#                          the rows; only the time until it showed) or removed (confirmed with
#                          Return), each right after the paste or the copy (its undo and redo)
# A step's own change is taken back (Ctrl+Z) before the next, and the program is left to go quiet
# (no processor time for a while, its picture still) before every input that is timed. The builds
# take turns, one run each a round. The table gives per step and build the median click latency
# over all rounds, its ratio to the median idle click, the median time from the step's input until
# its own change reached the screen (a row of the user lists changed), and the clicks lost (no
# effect after 10 s) of all made; each round's figures go to standard error as they come.
# Timed input goes through the XTest extension and the row's pixels are read from the window in
# about 0.3 ms, both from this process through libX11 (no process started per input or poll); the
# untimed input and the waits are the journeys' (tests/e2e/driver.py, journeys.py).
# Runs under its own virtual X server (xvfb-run, as the journeys do); run by hand, never in CI.
#   bench/click_latency.py [--rounds N] [--delay MS] BUILD...   (BUILD: a folder holding brakfeld)
#   e.g. bench/click_latency.py --rounds 5 ../check/build build
# --delay 0 puts the click in the same frame as the step's input.
# CLICK_LATENCY_KEEP=1 keeps every run's pictures (one after each step) and output in a temporary
# folder, CLICK_LATENCY_VERBOSE=1 tells the untimed steps as they are seen. A run that fails (a
# build being rebuilt) is tried once more; a failed run's pictures and output are always kept.
import argparse
import contextlib
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import driver  # noqa: E402
from driver import Failure, Shot  # noqa: E402
from journeys import (BROWSER, COPY_MANUFACTURER, COPY_MODEL, MODEL, button_lit, factory_manufacturer,  # noqa: E402
                      factory_model, fill_strip, highlighted, lit, row_box, start, user_manufacturer, user_model)

FP3 = 3  # FP3 Hyperion Tube's row among Astera's five models
PROBES = (factory_model(0), factory_model(1))  # the rows clicked: whichever is not chosen
KEEP = bool(os.environ.get("CLICK_LATENCY_KEEP"))  # every run's pictures, one after each step
LOST_AFTER = 10.0  # seconds after which a click that did not take effect counts as lost
VERBOSE = bool(os.environ.get("CLICK_LATENCY_VERBOSE"))  # the untimed steps as they are seen


class Region(Shot):
    """A few pixels of the window, addressed in the window's own coordinates."""

    def __init__(self, left, top, width, height, rgb):
        super().__init__(width, height, rgb)
        self.left, self.top = left, top

    def pixel(self, x, y):
        return super().pixel(x - self.left, y - self.top)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class Display:
    """Input and pixels through one connection to the X server: libX11 and libXtst, which xdotool
    and the program's own toolkit already bring."""

    ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

    def __init__(self):
        x11, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                              ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11, self.xtst = x11, xtst
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise Failure("no connection to the X server")
        self.root = x11.XDefaultRootWindow(self.display)
        # A window that went away fails one read instead of ending this process (Xlib's default).
        self.failed = False
        self.handler = self.ERROR_HANDLER(self.note_error)
        x11.XSetErrorHandler(self.handler)

    def note_error(self, _display, _event):
        self.failed = True
        return 0

    def on_screen(self, window, x, y):
        """Where a point of the window lies on the screen (XTest moves the pointer in those)."""
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x11.XTranslateCoordinates(self.display, int(window), self.root, x, y, ctypes.byref(rx),
                                       ctypes.byref(ry), ctypes.byref(child))
        return rx.value, ry.value

    def click(self, window, x, y):
        """Moves to the window's point and clicks; the time the click was handed to the server."""
        sx, sy = self.on_screen(window, x, y)
        self.xtst.XTestFakeMotionEvent(self.display, -1, sx, sy, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, True, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, False, 0)
        self.x11.XFlush(self.display)
        return time.monotonic()

    def key(self, combination):
        """xdotool's spelling ("ctrl+z", "Return"): the keys pressed in order and let go in reverse."""
        names = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}
        codes = [self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(names.get(k, k).encode()))
                 for k in combination.split("+")]
        if not all(codes):
            raise Failure("no key for " + combination)
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.display, code, True, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, code, False, 0)
        self.x11.XFlush(self.display)
        return time.monotonic()

    def read(self, window, left, top, width, height, take):
        """`take` of the rectangle's image as the server holds it now, or None when the window is gone."""
        self.failed = False
        image = self.x11.XGetImage(self.display, int(window), left, top, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        self.x11.XSync(self.display, False)
        if not image or self.failed:
            return None
        try:
            return take(image.contents)
        finally:
            self.x11.XDestroyImage(image)

    def raw(self, window, left, top, width, height):
        """The rectangle's bytes, to see whether it changed."""
        return self.read(window, left, top, width, height,
                         lambda im: ctypes.string_at(im.data, im.bytes_per_line * height))

    def region(self, window, left, top, width, height):
        """The rectangle's pixels."""

        def decode(im):
            if im.bits_per_pixel != 32:
                raise Failure("a screen of %d bits a pixel; the benchmark reads 32" % im.bits_per_pixel)
            shifts = [(mask & -mask).bit_length() - 1 for mask in (im.red_mask, im.green_mask, im.blue_mask)]
            order = "little" if im.byte_order == 0 else "big"
            data = ctypes.string_at(im.data, im.bytes_per_line * height)
            rgb = bytearray()
            for y in range(height):
                for x in range(width):
                    at = y * im.bytes_per_line + x * 4
                    value = int.from_bytes(data[at:at + 4], order)
                    rgb += bytes((value >> s) & 0xFF for s in shifts)
            return Region(left, top, width, height, bytes(rgb))

        return self.read(window, left, top, width, height, decode)


class Run:
    """One start of one build on a fresh home, its steps and its samples (step name -> seconds)."""

    def __init__(self, build, x, output, delay):
        self.x, self.delay, self.samples, self.shown, self.lost = x, delay, {}, {}, {}
        self.home = tempfile.mkdtemp(prefix="click-latency-")
        user = os.path.join(self.home, "Orlamo Handelwerks", "Common", "Personalities", "User")
        os.makedirs(user)
        shutil.copy(os.path.join(build, "personalities", "Astera.xml"), user)
        self.p = start(os.path.join(build, "brakfeld"), self.home, output, os.path.basename(output))

    def close(self):
        self.p.kill()
        self.p.out_file.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def chosen(self, x, y):
        shot = self.x.region(self.p.window, *fill_strip(x, y))
        return shot is not None and highlighted(shot, x, y)

    def quiet(self, timeout=20.0, span=0.3, share=0.03):
        """Waits until the program spent under `share` of a core over `span` seconds (its engine and
        the memory it gives back included) and its picture stands still."""
        ticks = os.sysconf("SC_CLK_TCK")

        def used():
            with open("/proc/%d/stat" % self.p.process.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / ticks

        deadline = time.time() + timeout
        before = used()
        while time.time() < deadline:
            time.sleep(span)
            now = used()
            if now - before < share * span + 1.0 / ticks:
                self.p.settle(timeout=max(deadline - time.time(), 1.0))
                return
            before = now
        raise Failure("the program kept busy for %.0f s" % timeout)

    def timed(self, name, act, watch=None, click=True):
        """The step `act` (which hands its input over and returns when), then the click on a row
        `delay` later, timed until the row shows highlighted; and, where `watch` names a rectangle the
        step changes, the time from its input until that change reached the screen. A click that has
        not taken effect after LOST_AFTER seconds is counted as lost. Without `click`, the change
        alone is timed."""
        self.quiet()
        row = next((r for r in PROBES if not self.chosen(*r)), None)
        if row is None:
            raise Failure("both probe rows show highlighted before '%s'" % name)
        window = self.p.window
        before = self.x.raw(window, *watch) if watch else None
        sent = act()
        shown = clicked = taken = None
        lost = False
        if not click:
            clicked, taken = sent, 0.0
        while (taken is None and not lost) or (watch and shown is None):
            now = time.monotonic()
            if watch and shown is None and self.x.raw(window, *watch) != before:
                shown = now - sent
            if clicked is None:
                if now >= sent + self.delay:
                    clicked = self.x.click(window, *row)
            elif taken is None and not lost:
                if self.chosen(*row):
                    taken = time.monotonic() - clicked
                lost = taken is None and now > clicked + LOST_AFTER
            if now > sent + self.delay + LOST_AFTER + 5:
                self.p.keep(self.p.grab(), name.replace(" ", "-") + "-unchanged")
                raise Failure("the change of '%s' never showed" % name)
            time.sleep(0.0005)
        if lost:
            self.lost[name] = self.lost.get(name, 0) + 1
            self.p.keep(self.p.grab(), name.replace(" ", "-") + "-lost")
        elif click:
            self.samples.setdefault(name, []).append(taken)
        if watch:
            self.shown.setdefault(name, []).append(shown)
        self.quiet()
        if KEEP:
            self.p.keep(self.p.grab(), name.replace(" ", "-"))

    def idle(self):
        self.timed("idle", time.monotonic)

    def key(self, combination):
        return lambda: self.x.key(combination)

    def click(self, point):
        return lambda: self.x.click(self.p.window, *point)

    def undo(self, until):
        """Takes a step back, untimed."""
        self.quiet()
        self.p.key("ctrl+z")
        self.p.step("undone", until=until, changed=False)

    def redo(self, until):
        """Takes the step back again, untimed."""
        self.quiet()
        self.p.key("ctrl+y")
        self.p.step("redone", until=until, changed=False)

    def just_added(self, what, added, rejoin):
        """The model just added at row `added` of the user models (by a paste or a copy): opened by
        Edit, the time until the editor showed; then, added again by `rejoin` (the undo and the redo of
        the step that added it), removed, with the click after it."""
        p, row = self.p, user_model(added)
        p.click(*row)
        p.step(what + "-chosen", until=lambda s: highlighted(s, *row), changed=False)
        self.timed("edit %s model" % what, self.click(BROWSER["edit"]), row_box(*user_model(0)), click=False)
        p.click(*MODEL["close"])
        p.step(what + "-editor-closed", until=lambda s: lit(s, *row), changed=False)
        rejoin()
        p.click(*row)
        p.step(what + "-chosen-again", until=lambda s: highlighted(s, *row), changed=False)
        p.click(*BROWSER["remove model"])
        p.step("remove-%s-asked" % what)
        self.timed("remove %s model" % what, self.key("Return"), row_box(*row))
        self.undo(lambda s: lit(s, *row))

    def prepare(self):
        p = self.p
        p.click(*user_manufacturer(0))
        p.step("user-astera", until=lambda s: lit(s, *user_model(FP3)))
        # The factory list's search finds Astera, which is then chosen by a click on its row.
        p.click(*factory_manufacturer(0))
        p.step("factory-list")
        p.type("astera")
        shot = p.step("astera-found")
        rows = [r for r in range(7) if highlighted(shot, *factory_manufacturer(r))]
        if len(rows) != 1:
            raise Failure("the search did not find Astera")
        p.click(*factory_manufacturer(rows[0]))
        p.step("factory-astera", until=lambda s: lit(s, *factory_model(FP3)), changed=False)

    def remove_and_paste(self, what, rows, index, count):
        """Of a user list of `count` rows (`rows(i)` the place of row i): the removal of row `index`
        (confirmed with Return), its undo and its redo, then the paste of a copy of the row, each
        timed, the removal and the paste taken back after."""
        p, row, after = self.p, rows(index), rows(count)
        p.click(*row)
        p.step(what + "-to-remove", until=lambda s: highlighted(s, *row), changed=False)
        p.click(*BROWSER["remove " + what])
        p.step("remove-%s-asked" % what)
        self.timed("remove " + what, self.key("Return"), row_box(*row))
        self.timed("undo remove " + what, self.key("ctrl+z"), row_box(*row))
        self.timed("redo remove " + what, self.key("ctrl+y"), row_box(*row))
        self.undo(lambda s: lit(s, *rows(count - 1)))
        p.click(*row)
        p.step(what + "-to-copy", until=lambda s: highlighted(s, *row), changed=False)
        p.key("ctrl+c")
        # A copy fills its mirrors first, and the paste button lights only then: seconds for Astera.
        p.step(what + "-copied", until=lambda s: button_lit(s, "paste"), changed=False, timeout=60)
        self.timed("paste " + what, self.key("ctrl+v"), row_box(*after))
        if what == "model":
            self.just_added("pasted", count, lambda: (self.undo(lambda s: not lit(s, *after)),
                                                      self.redo(lambda s: lit(s, *after))))
        self.undo(lambda s: not lit(s, *after))

    def steps(self):
        p = self.p
        self.idle()
        self.remove_and_paste("model", user_model, FP3, 5)
        self.idle()
        self.remove_and_paste("manufacturer", user_manufacturer, 0, 1)
        p.click(*user_manufacturer(0))
        p.step("astera-again", until=lambda s: lit(s, *user_model(FP3)), changed=False)
        p.click(*factory_model(FP3))
        p.step("factory-fp3", until=lambda s: highlighted(s, *factory_model(FP3)))
        self.timed("copy model", self.click(COPY_MODEL), row_box(*user_model(5)))
        self.just_added("copied", 5, lambda: (self.undo(lambda s: not lit(s, *user_model(5))),
                                              self.redo(lambda s: lit(s, *user_model(5)))))
        self.undo(lambda s: not lit(s, *user_model(5)))
        self.timed("copy manufacturer", self.click(COPY_MANUFACTURER), row_box(*user_manufacturer(1)))
        self.undo(lambda s: not lit(s, *user_manufacturer(1)))
        self.idle()


STEPS = ("idle", "remove model", "undo remove model", "redo remove model", "paste model", "edit pasted model",
         "remove pasted model", "remove manufacturer", "undo remove manufacturer", "redo remove manufacturer",
         "paste manufacturer", "copy model", "edit copied model", "remove copied model", "copy manufacturer")


def describe(build):
    """The build's folder with the last commit of its sources that changed the program, tests and
    benchmarks left out (the sources may have moved on since the build)."""
    source = ""
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            source = next((line.split("=", 1)[1].strip() for line in f if line.startswith("CMAKE_HOME_DIRECTORY")), "")
    except OSError:
        pass
    commit = subprocess.run(["git", "-C", source or build, "log", "-1", "--format=%h", "--", ".", ":!bench", ":!tests"],
                            capture_output=True, text=True).stdout.strip()
    return "%s (%s)" % (build, commit or "commit unknown")


def tried(build, round_number, kept, what, make):
    """What a run of a build gives: `make(output)` starts it (a Run, its pictures and output in
    `output`), `what(run)` takes its steps and says what it gave. Tried once more after a failure (a
    build being rebuilt); None after two, whose pictures and output are kept in `kept`."""
    for attempt in (1, 2):
        output = tempfile.mkdtemp(prefix="run-", dir=kept)
        run = None
        try:
            # The journeys' waits tell each step they saw: here only when asked for.
            with open(os.devnull, "w") as nowhere, contextlib.redirect_stdout(sys.stderr if VERBOSE else nowhere):
                run = make(output)
                run.prepare()
                given = what(run)
            if not KEEP:
                shutil.rmtree(output, ignore_errors=True)
            return given
        except (Failure, OSError) as failure:
            print("  round %d, %s, try %d failed: %s (pictures in %s)" % (round_number, build, attempt, failure,
                                                                          output), file=sys.stderr)
            time.sleep(5)
        finally:
            if run is not None:
                run.close()
            if driver.GRABBER is not None:
                driver.GRABBER.stop()
    return None


def one_run(build, x, delay, round_number, kept):
    """The Run of a build that took its steps, or None after two failed tries."""

    def steps(run):
        run.steps()
        return run

    return tried(build, round_number, kept, steps, lambda output: Run(build, x, output, delay))


def builds_under_xvfb(folders):
    """The build folders, each holding brakfeld, once this script runs under its own virtual X server
    (it is started again there), with the grab tool chosen."""
    builds = [os.path.abspath(b) for b in folders]
    for build in builds:
        if not os.path.isfile(os.path.join(build, "brakfeld")):
            sys.exit("no brakfeld in " + build)
    driver.under_xvfb([os.path.abspath(sys.argv[0])] + sys.argv[1:])
    # Ended from outside, the program under test and the grab tool go too (a start in the background
    # ignores SIGINT unless told otherwise).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    signal.signal(signal.SIGINT, signal.default_int_handler)
    # The journeys' grab tool, from the first build that has one (ImageMagick's import otherwise).
    driver.GRAB = next((g for g in (os.path.join(b, "tests", "e2e", "grab_window") for b in builds)
                        if os.path.exists(g)), None)
    return builds


def ms(values):
    return "/".join("%.0f" % (v * 1000) for v in values)


def table(builds, results):
    """Per step and build: the median click latency, its ratio to the median idle click, the median
    time the step's own change took to reach the screen, and the clicks lost of all made."""
    print("Click latency after each step: medians of all rounds, their ratio to the idle click's, and when the "
          "step's own change showed")
    for i, build in enumerate(builds):
        print("  [%d] %s, %d rounds" % (i + 1, describe(build), results[build]["runs"]))
    width = max(len(s) for s in STEPS) + 2
    print("%-*s" % (width, "") + "".join("%34s" % ("[%d]" % (i + 1)) for i in range(len(builds))))
    print("%-*s" % (width, "step") + "%34s" % "click  ratio    shown  lost" * len(builds))
    for step in STEPS:
        cells = []
        for build in builds:
            clicks, shown = results[build]["click"].get(step, []), results[build]["shown"].get(step)
            idle, lost = results[build]["click"].get("idle"), results[build]["lost"].get(step, 0)
            if not clicks or not idle:
                said = "lost %d/%d" % (lost, lost) if lost else "-"
                if shown and not lost:
                    said = "%s %8s %5s" % ("-", "%.0f ms" % (statistics.median(shown) * 1000), "")
                cells.append("%34s" % said)
                continue
            median = statistics.median(clicks)
            cells.append("%9.0f ms %5.2fx %8s %5s" % (median * 1000, median / statistics.median(idle),
                                                       "%.0f ms" % (statistics.median(shown) * 1000) if shown else "",
                                                       "%d/%d" % (lost, lost + len(clicks))))
        print("%-*s" % (width, step) + "".join(cells))


def main():
    parser = argparse.ArgumentParser(description="Outside-in click latency after the largest steps.")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--delay", type=float, default=30, help="ms from a step's input to the click")
    parser.add_argument("builds", nargs="+", help="folders holding brakfeld")
    arguments = parser.parse_args()
    builds = builds_under_xvfb(arguments.builds)
    x = Display()
    kept = tempfile.mkdtemp(prefix="click-latency-")
    results = {b: {"runs": 0, "click": {}, "shown": {}, "lost": {}} for b in builds}
    for round_number in range(1, arguments.rounds + 1):
        for build in builds:
            began = time.time()
            run = one_run(build, x, arguments.delay / 1000, round_number, kept)
            if run is None:
                continue
            results[build]["runs"] += 1
            for kind, samples in (("click", run.samples), ("shown", run.shown)):
                for step, values in samples.items():
                    results[build][kind].setdefault(step, []).extend(values)
            for step, count in run.lost.items():
                results[build]["lost"][step] = results[build]["lost"].get(step, 0) + count
            print("  round %d, %s (%.0f s): %s" % (round_number, build, time.time() - began, ", ".join(
                " ".join([s] + ([ms(run.samples[s])] if s in run.samples else []) + (["lost"] if s in run.lost else []))
                + (" (shown %s)" % ms(run.shown[s]) if s in run.shown else "") for s in STEPS)),
                file=sys.stderr, flush=True)
    table(builds, results)
    if not os.listdir(kept):
        os.rmdir(kept)


if __name__ == "__main__":
    main()
