# Drives the real program under a virtual X server as a user would: clicks, keys and held buttons
# through xdotool, a photograph of the window after every step (kept in the output folder), and
# waits that end when the picture stops changing or a file appears, never on a fixed sleep alone.
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77
GRAB = None  # the grab tool, set by run()
READER = None  # the library reader, set by run()
TOOLS = ("xvfb-run", "xdotool", "import")


def server_number(pid):
    """The number a journey's virtual X server is looked for from: 200 on, 16 apart for neighbouring
    process ids, which journeys started together have (tests/e2e/window.sh does the same)."""
    return 200 + pid % 2000 * 16


def under_xvfb(argv):
    """Re-runs this script under its own virtual X server of 1280x1024 unless it runs under one."""
    if os.environ.get("E2E_UNDER_XVFB"):
        return
    for tool in TOOLS:
        if not shutil.which(tool):
            print("missing " + tool)
            sys.exit(SKIP)
    env = dict(os.environ, E2E_UNDER_XVFB="1")
    # xvfb-run looks for a free server number from the one given: journeys started together each
    # start from their own, else two may take the same one and one program finds no display.
    command = ["xvfb-run", "-a", "-n", str(server_number(os.getpid())), "-s", "-screen 0 1280x1024x24",
               sys.executable] + argv
    sys.exit(subprocess.call(command, env=env))


class Failure(Exception):
    pass


class Grabber:
    """The grab tool kept running for the whole journey: a window id in, "WIDTH HEIGHT" and the
    picture's rows out. Starting a process per photograph cost more than the photograph."""

    def __init__(self, tool):
        self.tool, self.process = tool, None

    def grab(self, window):
        """(width, height, rgb); a width of 0 when the window cannot be photographed."""
        for _ in range(2):  # a tool that ended (the display's connection lost) is started once more
            if self.process is None or self.process.poll() is not None:
                self.process = subprocess.Popen([self.tool], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            try:
                self.process.stdin.write(b"%s\n" % str(window).encode())
                self.process.stdin.flush()
                width, height = (int(v) for v in self.process.stdout.readline().split())
            except (OSError, ValueError):
                self.stop()
                continue
            rgb = self.process.stdout.read(width * height * 3)
            return width, height, rgb
        return 0, 0, b""

    def stop(self):
        if self.process is not None:
            self.process.kill()
            self.process.wait()
            self.process = None


GRABBER = None


def grabber():
    global GRABBER
    if GRABBER is None:
        GRABBER = Grabber(GRAB)
    return GRABBER


def png(path, width, height, rgb):
    """Writes 8-bit RGB rows as a PNG file (standard library only)."""
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 3)))
        f.write(chunk(b"IEND", b""))


class Shot:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def region(self, left, top, width, height):
        """The bytes of a rectangle, to compare one part of two pictures."""
        return b"".join(self.rgb[((top + y) * self.width + left) * 3:((top + y) * self.width + left + width) * 3]
                        for y in range(height))

    def colours(self, left, top, width, height, step=2):
        return {self.pixel(x, y) for y in range(top, top + height, step) for x in range(left, left + width, step)}

    def blank(self):
        return len(self.colours(0, 0, self.width, self.height, 7)) < 2


def log_text(data):
    text = ""
    logs = os.path.join(data, "Logs")
    if os.path.isdir(logs):
        for name in sorted(os.listdir(logs)):
            with open(os.path.join(logs, name), errors="replace") as f:
                text += f.read()
    return text


# What no journey's log or output may hold.
BAD_LOG_WORDS = ("error", "crash", "not found", "failed", "could not", "missing", "sanitizer")


# Every program started, so that a failing journey leaves none running.
STARTED = []


class Program:
    """One start of the program on a home folder, with its window, photographs and input."""

    def __init__(self, executable, home, output, name, env=None):
        self.executable, self.home, self.output, self.name = executable, home, output, name
        self.data = os.path.join(home, "Orlamo Handelwerks", "Brakfeld")
        self.common = os.path.join(home, "Orlamo Handelwerks", "Common")
        self.count = 0
        self.previous = None
        self.last = None
        self.window = None
        environment = {k: v for k, v in os.environ.items() if k != "SDL_VIDEODRIVER"}
        environment.update({"HOME": home, "SDL_AUDIODRIVER": "dummy",
                            # A refused local port: the update check at start-up fails at once.
                            "BRAKFELD_UPDATE_URL": "http://127.0.0.1:9/versions/versions.txt",
                            # Drivers loaded under X leak at exit in sanitizer builds; not ours.
                            "ASAN_OPTIONS": "detect_leaks=0"})
        environment.update(env or {})
        self.out_path = os.path.join(output, name + "-output.txt")
        STARTED.append(self)
        # A program that found no display to show its window on says so and ends: the virtual X
        # server refused its connection as the machine started many at once. It is started again a
        # few times; a display that stays unusable still fails the journey.
        for attempt in range(3):
            self.out_file = open(self.out_path, "w")
            self.process = subprocess.Popen([executable], env=environment, stdout=self.out_file,
                                            stderr=subprocess.STDOUT, cwd=home)
            try:
                self.find_window()
                return
            except Failure:
                if attempt == 2 or not self.found_no_display():
                    raise
            print("%s: the program found no display at start (try %d); started again" % (name, attempt + 1))
            time.sleep(1)

    def found_no_display(self):
        """Whether the program ended at start as it does without a display to show its window on."""
        if self.process.poll() is None:
            return False
        with open(self.out_path, errors="replace") as f:
            return "ERROR no display to show the window on" in f.read()

    # --- the window -------------------------------------------------------------------------
    def find_window(self, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise Failure("the program ended at start with %s" % self.process.returncode)
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                    "--name", "^Brakfeld$"], capture_output=True, text=True).stdout.split()
            if found:
                self.window = found[-1]
                return
            time.sleep(0.1)
        raise Failure("no window named Brakfeld\n" + self.start_report())

    def start_report(self):
        """What tells a start that showed no window from a display that lost it: the process's state,
        the windows the display shows of it under any name, and the end of its log."""
        state = subprocess.run(["ps", "-o", "stat=,wchan:32=", "-p", str(self.process.pid)],
                               capture_output=True, text=True).stdout.strip()
        windows = subprocess.run(["xdotool", "search", "--pid", str(self.process.pid)],
                                 capture_output=True, text=True)
        names = []
        for window in windows.stdout.split():
            names.append(subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                                        text=True).stdout.strip() or "(no name)")
        screen = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True)
        log = log_text(self.data).splitlines()[-20:]
        return ("  display %s (%s), process state %s\n  its windows: %s\n  its log ends:\n    %s" %
                (os.environ.get("DISPLAY", "(none)"), (screen.stdout + screen.stderr).strip() or "no answer",
                 state or "(gone)", ", ".join(names) or "none", "\n    ".join(log) or "(no log)"))

    def geometry(self):
        text = subprocess.run(["xdotool", "getwindowgeometry", self.window], capture_output=True, text=True).stdout
        try:
            width, height = text.split("Geometry:")[1].split()[0].split("x")
            return int(width), int(height)
        except (IndexError, ValueError):
            return 0, 0  # the window is gone (rebuilt at a new size)

    def grab(self):
        """The window's picture, through the grab tool beside the program (or ImageMagick). A window
        that cannot be photographed may have been replaced (SDL makes its window anew when the
        renderer needs another kind, and a new screen size rebuilds it): the program's newest
        visible window is photographed instead."""
        shot = self.grab_once()
        if shot is None and self.refind_window():
            shot = self.grab_once()
        return shot

    def refind_window(self):
        """Whether the program shows another window than the one kept, which is then kept instead."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                "--name", "^Brakfeld$"], capture_output=True, text=True).stdout.split()
        if not found or found[-1] == self.window:
            return False
        self.window = found[-1]
        return True

    def why_no_picture(self):
        """What the window's geometry and a photograph of it on its own say, for a failure's report."""
        geometry = subprocess.run(["xdotool", "getwindowgeometry", self.window], capture_output=True, text=True)
        alone = subprocess.run([GRAB, self.window], capture_output=True) if GRAB and os.path.exists(GRAB) else None
        return "geometry: %s%s; grab alone: %s" % (
            geometry.stdout.strip().replace("\n", " "), geometry.stderr.strip(),
            "status %d %s" % (alone.returncode, alone.stderr.decode(errors="replace").strip()) if alone else "no tool")

    def grab_once(self):
        if GRAB and os.path.exists(GRAB):
            width, height, rgb = grabber().grab(self.window)
        else:
            width, height = self.geometry()
            rgb = subprocess.run(["import", "-window", self.window, "-depth", "8", "rgb:-"],
                                 capture_output=True).stdout
        if not width or len(rgb) != width * height * 3:
            return None
        return Shot(width, height, rgb)

    def settle(self, timeout=8.0, still=2, interval=0.06):
        """The picture once it stops changing: `still` grabs in a row each repeat one of the three
        before it (a blinking text cursor alternates between two pictures and counts as settled)."""
        deadline = time.time() + timeout
        history, repeats = [], 0
        while time.time() < deadline:
            shot = self.grab()
            if shot is not None:
                repeats = repeats + 1 if any(shot.rgb == h.rgb for h in history[-3:]) else 0
                history.append(shot)
                if repeats >= still:
                    return shot
            time.sleep(interval)
        if not history:
            raise Failure("no picture of the window %s (%s)" % (self.window, self.why_no_picture()))
        return history[-1]

    def step(self, name, changed=True, until=None, timeout=8.0):
        """Waits for the screen to settle (and for `until(shot)` when given), keeps the photograph
        and checks it is not blank and, where the step changed the screen, differs from the last."""
        began = time.time()
        deadline = began + timeout
        while True:
            shot = self.settle(max(deadline - time.time(), 0.5))
            # A window just made is blank until its first picture reaches the screen, and a busy
            # program may show the input's effect a few frames late: wait for both.
            shown = until is None or until(shot)
            moved = not changed or self.previous is None or shot.rgb != self.previous.rgb
            if shown and moved and not shot.blank():
                break
            if time.time() > deadline:
                self.keep(shot, name + "-timeout")
                if shot.blank():
                    raise Failure("step '%s': the picture is blank" % name)
                if not shown:
                    raise Failure("step '%s': the screen never showed what was waited for" % name)
                raise Failure("step '%s': the screen did not change" % name)
            time.sleep(0.1)
        self.keep(shot, name)
        self.previous = shot
        self.last = shot
        print("  %-32s %.2f s" % (name, time.time() - began), flush=True)
        return shot

    def snap(self, name, changed=True):
        """One photograph at once, for a screen that keeps moving (a filling bar)."""
        shot = self.grab()
        if shot is None:
            raise Failure("step '%s': no picture of the window" % name)
        self.keep(shot, name)
        if shot.blank():
            raise Failure("step '%s': the picture is blank" % name)
        if changed and self.previous is not None and shot.rgb == self.previous.rgb:
            raise Failure("step '%s': the screen did not change" % name)
        self.previous = self.last = shot
        print("  %-32s snapped" % name, flush=True)
        return shot

    def keep(self, shot, name):
        self.count += 1
        png(os.path.join(self.output, "%s-%02d-%s.png" % (self.name, self.count, name)), shot.width, shot.height,
            shot.rgb)

    # --- input --------------------------------------------------------------------------------
    def xdo(self, *args):
        command = ["xdotool"] + [str(a) for a in args]
        if subprocess.run(command, capture_output=True).returncode != 0:
            # The window was rebuilt (a new screen size): find the new one and try once more.
            old = self.window
            self.find_window()
            command = [self.window if a == old else a for a in command]
            subprocess.run(command, check=True, capture_output=True)

    def wait_window(self, width, height, timeout=30.0):
        """Waits until the program's window has that size and has kept its identity for a second."""
        deadline = time.time() + timeout
        stable_since, last = None, None
        while time.time() < deadline:
            try:
                self.find_window(5)
            except Failure:
                continue
            if self.window == last and self.geometry() == (width, height):
                stable_since = stable_since or time.time()
                if time.time() - stable_since >= 1.0:
                    return
            else:
                stable_since, last = None, self.window
            time.sleep(0.1)
        raise Failure("the window is %dx%d, not %dx%d" % (self.geometry() + (width, height)))

    # Each input is one run of xdotool, its commands chained: a process start costs more than the input.
    def click(self, x, y, repeat=1):
        self.xdo("mousemove", "--window", self.window, x, y, "click", "--repeat", repeat, "--delay", 90, 1)

    def hold(self, x, y, seconds):
        self.press(x, y)
        time.sleep(seconds)
        self.xdo("mouseup", 1)

    def press(self, x, y):
        self.xdo("mousemove", "--window", self.window, x, y, "mousedown", 1)

    def release(self):
        self.xdo("mouseup", 1)

    def key(self, *keys, delay=60):
        """A key each run, as a key may open a dialog that the next one is meant for. xdotool maps a
        key that has no place of its own in the layout for half the delay: the program must read it
        by then."""
        self.xdo("windowfocus", "--sync", self.window, "key", "--delay", delay, keys[0])
        for k in keys[1:]:
            self.xdo("key", "--delay", delay, k)

    def type(self, text):
        self.xdo("windowfocus", "--sync", self.window, "type", "--delay", 60, text)

    # --- the end --------------------------------------------------------------------------------
    def wait_file(self, path, timeout=15.0, contains=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.isfile(path):
                if contains is None:
                    return
                with open(path, errors="replace") as f:
                    if contains in f.read():
                        return
            time.sleep(0.1)
        raise Failure("no file %s%s" % (path, "" if contains is None else " holding " + contains))

    def wait_exit(self, timeout=20.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program is still running")

    def kill(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()

    def read_library(self):
        """What the program's own reader finds in the user library on disk."""
        return subprocess.run([READER, os.path.join(self.common, "Personalities")], capture_output=True,
                              text=True).stdout

    def logs(self):
        return log_text(self.data)

    def output_text(self):
        self.out_file.flush()
        with open(self.out_path, errors="replace") as f:
            return f.read()

    def check_logs(self, expected=()):
        """No error, crash report, or font, glyph, skin or page that was not found, but the lines
        holding one of `expected` (a refusal the journey brought about)."""
        bad = []
        for line in self.logs().splitlines() + self.output_text().splitlines():
            lower = line.lower()
            if any(text in line for text in expected):
                continue
            if any(word in lower for word in BAD_LOG_WORDS) and line[10:] not in {b[10:] for b in bad}:
                bad.append(line)
        if bad:
            raise Failure("the log holds:\n  " + "\n  ".join(bad[:20]))


def run(journeys, argv):
    """journeys.py PROGRAM GRAB_TOOL OUTPUT JOURNEY READER: runs one journey, 0 when it passes."""
    global GRAB, READER
    under_xvfb(argv)
    program, GRAB, output, name = os.path.abspath(argv[1]), os.path.abspath(argv[2]), argv[3], argv[4]
    READER = os.path.abspath(argv[5])
    os.makedirs(output, exist_ok=True)
    home = tempfile.mkdtemp(prefix="journey-")
    started = time.time()
    try:
        journeys[name](program, home, output)
    except Failure as failure:
        print("FAIL %s: %s" % (name, failure))
        for path in sorted(os.listdir(output)):
            if path.startswith(name + "-") and path.endswith("output.txt"):
                with open(os.path.join(output, path), errors="replace") as f:
                    print("--- %s (last lines)\n%s" % (path, "".join(f.readlines()[-30:])))
        return 1
    finally:
        for program in STARTED:
            program.kill()
        if GRABBER is not None:
            GRABBER.stop()
        if not os.environ.get("E2E_KEEP_HOME"):
            shutil.rmtree(home, ignore_errors=True)
    print("PASS %s in %.1f s; pictures in %s" % (name, time.time() - started, output))
    return 0
