# A new user's journeys through the real program, each on a fresh home under its own virtual X
# server.  Usage: journeys.py PROGRAM GRAB_TOOL OUTPUT_FOLDER JOURNEY READER   (exit 77: the X tools are missing)
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from driver import Failure, Program, run  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# The window of 1024 x 768: the screens lie at (9, 59); the toolbar's seven buttons of 50 x 48 from
# x 620 with 4 pixels between them.
def toolbar_at(left, window_width):
    """The toolbar's seven buttons side by side from `left` to 30 pixels short of the right edge."""
    each = (window_width - left - 30 - 6 * 4) / 7
    names = ("cut", "copy", "paste", "undo", "redo", "options", "exit")
    return {name: (int(left + each / 2 + (each + 4) * i), 28) for i, name in enumerate(names)}


TOOLBAR = toolbar_at(620, 1024)
LEFT, TOP = 9, 59

# The library browser: its command column (fourteen slots of 46 pixels, two left empty) and grids.
BROWSER = {name: (963, 82 + 50 * slot) for slot, name in enumerate(
    ("add manufacturer", "remove manufacturer", "rename manufacturer", "save", "export", None, None,
     "add model", "remove model", "rename model", "edit", "properties", "send", "change log")) if name}
COPY_MANUFACTURER, COPY_MODEL = (448, 232), (448, 583)
ROW = 45


def grid_row(x, first):
    """Where to click row r of a grid whose first row's middle is at (x, first)."""
    return lambda row: (x, first + ROW * row)


factory_manufacturer, factory_model = grid_row(100, 119), grid_row(100, 472)
user_manufacturer, user_model = grid_row(600, 119), grid_row(600, 472)


def row_box(x, y, width=300, height=30):
    """The rectangle of a grid row's text, from a little left of (x, y)."""
    return x - 85, y - height // 2, width, height


def lit(shot, x, y, width=300, height=30):
    """Whether a grid row shows something: more than the grid's own two colours."""
    return len(shot.colours(*row_box(x, y, width, height))) > 2


def fill_strip(x, y):
    """A strip beside a grid row's text, above it, that only the row's own fill covers."""
    return x + 40, y - 18, 20, 4


def highlighted(shot, x, y):
    """A selected row is filled: a plain strip beside the text that is not the black of the grid."""
    strip = shot.colours(*fill_strip(x, y), 1)
    return len(strip) == 1 and strip != {(0, 0, 0)}


def button_lit(shot, name, toolbar=None):
    """A toolbar face is lit: its plate, near the top-left corner, is the warm amber of the on state."""
    x, y = (toolbar or TOOLBAR)[name]
    red, green, blue = shot.pixel(x - 20, y - 14)
    return red > 200 and blue < 100


def expect(condition, message):
    if not condition:
        raise Failure(message)


def user_files(program):
    folder = os.path.join(program.common, "Personalities", "User")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


class FtpServer:
    """The loopback FTP server the uploads go to, with a user and password made for the run; it
    receives slowly, so that the upload's progress dialog stays up for a moment."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="ftp-")
        self.user, self.password = "journey", "pw%d" % os.getpid()
        python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
        self.process = subprocess.Popen([python, os.path.join(HERE, "slow_ftpd.py"), self.root,
                                         self.user, self.password],
                                        stdout=subprocess.PIPE, text=True,
                                        env=dict(os.environ, PYENV_VERSION="system"))
        self.port = int(self.process.stdout.readline().strip() or 0)
        if not self.port:
            raise Failure("the FTP server did not start")

    def url(self):
        return "ftp://%s:%s@127.0.0.1:%d/" % (self.user, self.password, self.port)

    def arrived(self):
        return [n for n in os.listdir(self.root) if not n.startswith("while_uploading_")]

    def stop(self):
        self.process.kill()
        self.process.wait()


def double_click(p, x, y, name, seen=(567, 300)):
    """A double click that opens something over the pixel `seen` (by default the model editor's sub
    grid, which every part editor covers), as the step `name`. The program times a double click
    from when it reads each click, so on a starved machine it may take the two for single clicks,
    as it would a user's slow double click: then the user double-clicks again, and so does this."""
    before = p.last.pixel(*seen)
    for attempt in range(3):
        p.click(x, y, repeat=2)
        try:
            return p.step(name, until=lambda s: s.pixel(*seen) != before, timeout=5.0)
        except Failure:
            if attempt == 2:
                raise


def start(program_path, home, output, name, env=None):
    program = Program(program_path, home, output, name, env)
    # The factory library's first rows once the manufacturer list has been read.
    program.step("start", until=lambda s: lit(s, *factory_manufacturer(0)), timeout=30)
    return program


def hold_exit(program, toolbar=None):
    """Holds the toolbar's exit button until the hold-to-close bar is full and the program ends
    (its timer counts frames, so a busy machine may need a little longer than the 4 s)."""
    x, y = (toolbar or TOOLBAR)["exit"]
    program.press(x, y)
    began = time.time()
    time.sleep(1.0)
    program.snap("exit-held")  # the hold-to-close dialog over the visible screen, its bar filling
    while program.process.poll() is None and time.time() - began < 15:
        time.sleep(0.1)
    held = time.time() - began
    program.release()
    status = program.wait_exit()
    expect(held >= 3.9, "the program ended after a hold of only %.1f s" % held)
    expect(status == 0, "the program ended with status %s" % status)
    expect(os.path.getsize(os.path.join(program.data, "options.xml")) > 0, "no options file")


def library(program_path, home, output):
    """Browsing and searching the factory library, copying into the user library, creating,
    renaming and removing, saving, the export, an upload with change notes, undo and redo."""
    ftp = FtpServer()
    try:
        p = start(program_path, home, output, "library", {"BRAKFELD_UPLOAD_URL": ftp.url()})
        p.click(*factory_manufacturer(1))
        p.step("factory-manufacturer", until=lambda s: lit(s, *factory_model(0)))
        p.type("ro")
        p.step("search-ro")
        p.click(*factory_model(0))
        p.step("factory-model", until=lambda s: highlighted(s, *factory_model(0)))
        p.click(*COPY_MANUFACTURER)
        p.step("copied-manufacturer", until=lambda s: lit(s, *user_manufacturer(0)))
        p.click(*user_manufacturer(0))
        p.step("user-manufacturer", until=lambda s: lit(s, *user_model(0)))
        p.click(*BROWSER["add manufacturer"])
        p.step("rename-new-manufacturer")
        p.click(786, 383)  # the rename dialog's clear button
        p.type("Journey Works")
        p.step("typed-manufacturer-name")
        p.key("Return")
        p.step("renamed-manufacturer")
        p.click(*BROWSER["add model"])
        p.step("rename-new-model")
        p.click(786, 383)
        p.type("Spot One")
        p.key("Return")
        p.step("renamed-model")
        p.click(*factory_model(1))
        p.step("factory-model-again", until=lambda s: highlighted(s, *factory_model(1)))
        p.click(*COPY_MODEL)
        p.step("copied-model", until=lambda s: lit(s, *user_model(1)))
        p.click(*user_model(0))
        p.step("user-model", until=lambda s: highlighted(s, *user_model(0)))
        p.click(*BROWSER["rename model"])
        p.step("rename-model-dialog")
        p.key("Escape")
        p.step("rename-cancelled")
        p.click(*BROWSER["change log"])
        p.step("change-log-dialog")
        p.key("Escape")
        p.step("change-log-closed")
        # Removing a model asks first: cancelled, then confirmed.
        p.click(*user_model(1))
        p.step("second-user-model", until=lambda s: highlighted(s, *user_model(1)))
        p.click(*BROWSER["remove model"])
        p.step("remove-model-asked")
        p.key("Escape")
        p.step("remove-model-cancelled", until=lambda s: lit(s, *user_model(1)))
        p.click(*BROWSER["remove model"])
        p.step("remove-model-asked-again")
        p.key("Return")
        p.step("model-removed", until=lambda s: not lit(s, *user_model(1)))
        # The clipboard: copy a model and paste it back; undo and redo the paste from the toolbar.
        p.click(*user_model(0))
        p.step("user-model-for-copy", until=lambda s: highlighted(s, *user_model(0)))
        p.key("ctrl+c")
        p.step("copied-to-clipboard", until=lambda s: button_lit(s, "paste"))
        p.click(*TOOLBAR["paste"])
        p.step("pasted", until=lambda s: lit(s, *user_model(1)))
        p.click(*TOOLBAR["undo"])
        p.step("paste-undone", until=lambda s: not lit(s, *user_model(1)) and button_lit(s, "redo"))
        p.click(*TOOLBAR["redo"])
        p.step("paste-redone", until=lambda s: lit(s, *user_model(1)))
        # Saving with the save button, after its confirmation; the "*" of the modified mark goes.
        p.click(*BROWSER["save"])
        p.step("save-asked")
        p.key("Return")
        p.wait_file(os.path.join(p.common, "Personalities", "User", "Journey Works.xml"), contains="Spot One")
        mark = (485, 150, 60, 28)
        p.step("saved", until=lambda s: s.region(*mark) != p.previous.region(*mark))
        p.click(*BROWSER["export"])
        p.wait_file(os.path.join(p.data, "user.personality"), contains="Journey Works")
        p.step("export-message")
        p.key("Return")
        p.step("export-message-closed")
        # Sending the selected model with change notes.
        p.click(*user_model(0))
        p.step("model-to-send", changed=False)
        p.click(*BROWSER["send"])
        p.step("upload-dialog")
        p.type("Made on screen")
        p.step("upload-notes")
        p.key("Return")
        time.sleep(0.6)
        p.snap("upload-progress")
        expect(not ftp.arrived(), "the upload ended before its progress could be seen")
        deadline = time.time() + 20
        while not ftp.arrived() and time.time() < deadline:
            time.sleep(0.1)
        expect(ftp.arrived(), "no model arrived at the FTP server")
        with open(os.path.join(ftp.root, ftp.arrived()[0]), errors="replace") as f:
            sent = f.read()
        expect("Spot One" in sent and "Made on screen" in sent, "the sent file lacks the model or its notes")
        p.step("uploaded-message")  # a successful upload says so
        p.key("Return")
        p.step("uploaded")
        p.click(*BROWSER["change log"])
        p.step("change-log-with-notes")
        p.key("Escape")
        p.step("change-log-closed-again")
        p.key("ctrl+s")
        p.wait_file(os.path.join(p.common, "Personalities", "User", "Journey Works.xml"), contains="Made on screen")
        hold_exit(p)
        library = p.read_library()
        for line in ("manufacturer Journey Works models=2", " model Spot One modes=", " model Spot One - Copy modes=",
                     "change : Made on screen", "manufacturer Robe models="):
            expect(line in library, "the saved library lacks '%s':\n%s" % (line, library))
        p.check_logs()
    finally:
        ftp.stop()


# The model editor: three grids with their button columns, the channel diagram below.
MODEL = {"mode add": (297, 79), "mode remove": (297, 123), "mode rename": (297, 167), "properties": (297, 211),
         "mode up": (271, 255), "mode down": (323, 255), "sub add": (639, 79), "sub remove": (639, 123),
         "part add": (963, 79), "part remove": (963, 123), "edit": (963, 167), "part up": (937, 211),
         "part down": (989, 211), "close": (963, 388)}


mode_row, part_row = grid_row(100, 119), grid_row(793, 119)


def new_model(p):
    """A new user manufacturer with one new model, both keeping the names the program gives."""
    p.click(*BROWSER["add manufacturer"])
    p.step("rename-new-manufacturer")
    p.key("Return")
    p.step("new-manufacturer", until=lambda s: lit(s, *user_manufacturer(0)))
    p.click(*BROWSER["add model"])
    p.step("rename-new-model")
    p.key("Return")
    p.step("new-model", until=lambda s: lit(s, *user_model(0)))


def model(program_path, home, output):
    """The model editor: modes, subs and parts, the range and macro part editors with their dialogs,
    undo, redo and the clipboard, the model properties; saved and read back."""
    p = start(program_path, home, output, "model")
    new_model(p)
    p.click(*BROWSER["edit"])
    p.step("model-editor")
    p.click(*MODEL["mode add"])
    p.step("mode-added", until=lambda s: lit(s, *mode_row(1), width=150))
    p.click(*MODEL["mode add"])
    p.step("second-mode-added", until=lambda s: lit(s, *mode_row(2), width=150))
    p.click(*mode_row(1))
    p.step("mode-selected", until=lambda s: highlighted(s, *mode_row(1)))
    p.click(*MODEL["part add"])
    p.step("select-part-dialog")
    p.click(392, 363)  # Dimmer
    p.step("dimmer-chosen")
    p.click(711, 484)  # Ok
    p.step("dimmer-added", until=lambda s: lit(s, *part_row(0), width=150))
    p.click(*MODEL["part add"])
    p.step("select-part-again")
    p.type("mac")
    p.step("part-filter-typed")
    p.click(392, 318)
    p.step("macro-chosen", changed=False)  # the filter already chose the one row it left
    p.click(711, 484)
    p.step("macro-added", until=lambda s: lit(s, *part_row(1), width=150))
    p.click(*part_row(0))
    p.step("dimmer-selected", until=lambda s: highlighted(s, *part_row(0)))
    p.click(*MODEL["edit"])
    p.step("range-editor")
    # The range part editor: a Control range from the available types, changed in the range dialog.
    p.click(100, 119)
    p.step("range-type-chosen", until=lambda s: highlighted(s, 100, 119))
    p.click(296, 77)
    p.step("range-added", until=lambda s: lit(s, 600, 119))
    p.click(600, 119)
    p.step("range-selected", until=lambda s: highlighted(s, 600, 119))
    p.click(963, 167)
    p.step("channel-dialog")
    p.click(545, 304)  # the units digit up: channel 2
    p.step("channel-two")
    p.click(660, 459)
    p.step("channel-set")
    p.click(780, 119)
    p.step("range-cell-selected")
    p.click(963, 167)
    p.step("range-dialog")
    p.click(655, 489)  # the maximum's tens down: 245
    p.step("range-maximum-down")
    p.click(631, 537)  # Ok
    values = (700, 105, 170, 28)
    p.step("range-set")
    set_values = p.last.region(*values)
    p.click(*TOOLBAR["undo"])
    p.step("range-undone", until=lambda s: s.region(*values) != set_values and button_lit(s, "redo"))
    p.click(*TOOLBAR["redo"])
    p.step("range-redone", until=lambda s: s.region(*values) == set_values)
    p.key("ctrl+x")
    p.step("range-cut", until=lambda s: not lit(s, 600, 119))
    p.key("ctrl+v")
    p.step("range-pasted", until=lambda s: lit(s, 600, 119))
    p.click(963, 388)  # Close
    p.step("back-to-model-editor")
    p.click(*part_row(1))
    p.step("macro-selected", until=lambda s: highlighted(s, *part_row(1)))
    p.click(*MODEL["edit"])
    p.step("macro-editor")
    # The macro part editor: an "On" macro added and opened in its dialog.
    p.click(100, 119)
    p.step("macro-type-chosen", until=lambda s: highlighted(s, 100, 119))
    p.click(296, 77)
    p.step("macro-added", until=lambda s: lit(s, 600, 119))
    p.click(600, 119)
    p.step("macro-range-selected")
    p.click(963, 167)
    p.step("macro-dialog")
    p.key("Escape")
    p.step("macro-dialog-closed")
    p.click(963, 388)  # Close
    p.step("model-editor-again")
    # A Lamp part: the range editor shows its switching time, set in the duration dialog.
    p.click(*MODEL["part add"])
    p.step("select-part-for-lamp")
    p.type("lamp")
    p.step("lamp-filter-typed")
    p.click(392, 318)
    p.step("lamp-chosen", changed=False)
    p.click(711, 484)
    p.step("lamp-added", until=lambda s: lit(s, *part_row(2), width=150))
    double_click(p, *part_row(2), "lamp-editor")  # a double click opens its editor
    p.click(857, 388)  # the time's Change
    p.step("duration-dialog")
    p.key("Escape")
    p.step("duration-dialog-closed")
    p.key("Escape")  # Escape closes the part editor
    p.step("model-editor-after-lamp")
    # The model properties, from the model itself ("[Main]").
    p.click(*mode_row(0))
    p.step("main-selected", until=lambda s: highlighted(s, *mode_row(0)))
    p.click(*MODEL["properties"])
    p.step("properties")
    p.click(90, 233)  # the class Strobe
    p.step("class-chosen", until=lambda s: highlighted(s, 90, 233))
    p.click(961, 115)  # the alias
    p.step("alias-dialog")
    p.type("Journey")
    p.key("Return")
    p.step("alias-set")
    p.click(961, 232)  # the pan angle
    p.step("pan-dialog")
    p.key("Escape")
    p.step("pan-dialog-closed")
    p.click(961, 583)  # the matrix mapping
    p.step("mapping-dialog")
    p.key("Escape")
    p.step("mapping-dialog-closed")
    p.click(963, 700)  # Close
    p.step("model-editor-after-properties")
    p.click(*MODEL["close"])
    p.step("browser-again")
    p.key("ctrl+s")
    saved = os.path.join(p.common, "Personalities", "User", "Manufacturer01.xml")
    p.wait_file(saved, contains="Macro")
    hold_exit(p)
    library = p.read_library()
    for line in ("manufacturer Manufacturer01 models=1", " model Model01 modes=2 subs=0", "  mode 01 channels=2",
                 "   part Dimmer ranges=1 slots=0", "     range 1 0-245 Control", "   part Macro ranges=",
                 "  mode 02 channels="):
        expect(line in library, "the saved library lacks '%s':\n%s" % (line, library))
    with open(saved) as f:
        text = f.read()
    expect('alias="Journey"' in text and 'class="Strobe"' in text, "the saved model lacks its properties:\n" + text)
    p.check_logs()


def options(program_path, home, output):
    """The options: the user name, the language and the screen size; the held exit writes them."""
    p = start(program_path, home, output, "options")
    p.click(*TOOLBAR["options"])
    p.step("options", until=lambda s: button_lit(s, "options"))
    name_field = (600, 420, 300, 50)
    p.click(963, 444)  # the user name's Change
    p.step("user-name-dialog")
    p.type("Journey User")
    p.key("Return")
    p.step("user-name-set", until=lambda s: len(s.colours(*name_field)) > 2)
    for box in ((510, 514), (510, 584)):  # update check and sounds, off and on again
        p.click(*box)
        p.step("checkbox-off")
        p.click(*box)
        p.step("checkbox-on")
    # A new language relabels the screen at once.
    labels = (490, 420, 105, 200)
    english = p.last.region(*labels)
    p.click(95, 119)  # Deutsch
    p.step("language-deutsch", until=lambda s: s.region(*labels) != english)
    # Its undo and its redo show the language they put back, as the choice does.
    german = p.last.region(*labels)
    p.key("ctrl+z")
    p.step("language-undone", until=lambda s: s.region(*labels) == english)
    p.key("ctrl+y")
    p.step("language-redone", until=lambda s: s.region(*labels) == german)
    # SXGA rebuilds the window at 1280 x 1024 with the toolbar from x 880.
    p.click(548, 164)
    p.wait_window(1280, 1024)
    shot = p.step("sxga", until=lambda s: s.width == 1280)
    background = shot.pixel(4, 30)
    expect(shot.colours(620, 4, 250, 48) == {background}, "something is drawn left of x 880 in the toolbar row")
    expect(len(shot.colours(880, 4, 360, 48)) > 1, "no toolbar from x 880")
    hold_exit(p, toolbar_at(880, 1280))
    with open(os.path.join(p.data, "options.xml")) as f:
        written = f.read()
    for value in ("Deutsch", "Journey User", "SXGA (1280x1024)"):
        expect(value in written, "the options file lacks %s:\n%s" % (value, written))
    p.check_logs()


def add_part(p, filter_text, row):
    """Adds the first part kind whose name starts with the filter text to the shown container."""
    p.click(*MODEL["part add"])
    p.step("select-part-" + filter_text)
    p.type(filter_text)
    p.step("filtered-" + filter_text)
    p.click(392, 318)
    p.step("chosen-" + filter_text, changed=False)  # the filter already chose the first row it left
    p.click(711, 484)
    p.step("added-" + filter_text, until=lambda s: lit(s, *part_row(row), width=150))


def parts(program_path, home, output):
    """The colour and slotted part editors: slots, colours, gobos and prisms with their pickers."""
    p = start(program_path, home, output, "parts")
    new_model(p)
    p.click(*BROWSER["edit"])
    p.step("model-editor")
    add_part(p, "colour f", 0)
    add_part(p, "gobo", 1)
    add_part(p, "prism", 2)
    # The colour part editor: one slot added, its colour picked; several slots in one go.
    double_click(p, *part_row(0), "colour-editor")
    p.click(963, 78)  # Add Slot
    p.step("colour-slot-added", until=lambda s: lit(s, 870, 119, width=120))
    p.click(400, 119)
    p.step("colour-slot-selected")
    p.click(963, 210)  # Change
    p.step("colour-picker")
    p.key("Escape")
    p.step("colour-picker-closed")
    p.hold(963, 78, 0.9)  # a long press on Add Slot asks for several
    p.step("multiple-slots-dialog")
    p.key("Escape")
    p.step("multiple-slots-closed")
    p.click(963, 386)  # Close
    p.step("back-from-colour")
    # The slotted part editor, for a gobo and a prism.
    for kind, row in (("gobo", 1), ("prism", 2)):
        double_click(p, *part_row(row), kind + "-editor")
        p.click(963, 78)
        p.step(kind + "-slot-added", until=lambda s: lit(s, 870, 119, width=120))
        # A double click on the slot's picture cell opens its picker over the diagram.
        double_click(p, 400, 119, kind + "-picker", seen=(500, 500))
        p.key("Escape")
        p.step(kind + "-picker-closed")
        p.click(963, 386)
        p.step("back-from-" + kind)
    p.click(*MODEL["close"])
    p.step("browser-again")
    p.key("ctrl+s")
    saved = os.path.join(p.common, "Personalities", "User", "Manufacturer01.xml")
    p.wait_file(saved, contains="Prism")
    hold_exit(p)
    library = p.read_library()
    for line in ("part Colour Fix ranges=0 slots=1", "part Gobo ranges=0 slots=1", "part Prism ranges=0 slots=1"):
        expect(line in library, "the saved library lacks '%s':\n%s" % (line, library))
    p.check_logs()


def pick_part_by_filter(p, filter_text, row):
    """Part add, the filter typed and Enter at once: the first kind left is added, whatever the
    dialog had chosen before."""
    p.click(*MODEL["part add"])
    p.step("pick-" + filter_text)
    p.type(filter_text)
    p.step("pick-" + filter_text + "-filtered")
    p.key("Return")
    p.step("pick-" + filter_text + "-added", until=lambda s: lit(s, *part_row(row), width=150))


def change_three_rows(p):
    """In the range editor of a Colour Mix part: Add RGB, the first channel cell clicked and the
    third Shift+clicked, then Change to channel 2 for all three rows."""
    p.click(296, 167)  # Add RGB
    p.step("rgb-added", until=lambda s: lit(s, 600, 119 + 2 * ROW))
    p.click(600, 119)
    p.step("first-channel-cell", until=lambda s: highlighted(s, 600, 119))
    p.xdo("keydown", "shift")
    p.click(600, 119 + 2 * ROW)
    p.xdo("keyup", "shift")
    p.step("three-rows-selected", until=lambda s: all(highlighted(s, 600, 119 + r * ROW) for r in range(3)))
    p.click(963, 167)  # Change
    p.step("channel-dialog-for-three")
    p.click(545, 304)  # the units digit up: channel 2
    p.step("channel-two-for-three")
    p.click(660, 459)  # Ok
    p.step("three-channels-set")


def undo_in_the_macro_editor(p):
    """In the editor of a new Macro part: a series of four On ranges by a held >>, taken back by one
    undo; a second undo takes the part itself away, and Escape still leaves the empty editor."""
    p.click(100, 119)  # On
    p.step("on-chosen", until=lambda s: highlighted(s, 100, 119))
    p.hold(296, 77, 0.9)
    p.step("series-dialog")
    p.type("4")
    p.key("Return", "Return", "Return")
    p.step("series-added", until=lambda s: lit(s, 600, 119 + 3 * ROW))
    p.click(*TOOLBAR["undo"])
    p.step("series-undone", until=lambda s: not lit(s, 600, 119))
    p.click(*TOOLBAR["undo"])
    p.step("macro-part-undone")
    p.key("Escape")
    p.step("left-the-empty-editor", until=lambda s: lit(s, *part_row(1), width=150))


def undo_refused_by_the_disk(p, saved):
    """The manufacturer removed, a folder put at its file's name: its undo is refused with a message
    that says why and that it can be undone again; once the name is free, the same undo brings it
    back, its file as saved."""
    with open(saved, "rb") as f:
        content = f.read()
    p.click(*user_manufacturer(0))
    p.step("manufacturer-to-remove", changed=False)
    p.click(*BROWSER["remove manufacturer"])
    p.step("remove-manufacturer-asked")
    p.key("Return")
    p.step("manufacturer-removed", until=lambda s: not lit(s, *user_manufacturer(0)))
    os.mkdir(saved)
    p.key("ctrl+z")
    p.step("undo-refused-message")
    p.key("Return")
    p.step("undo-refused-closed")
    expect(not lit(p.previous, *user_manufacturer(0)), "the refused undo brought the manufacturer back")
    os.rmdir(saved)
    p.key("ctrl+z")
    p.step("undo-asked-again", until=lambda s: lit(s, *user_manufacturer(0)))
    with open(saved, "rb") as f:
        expect(f.read() == content, "the file put back is not the one saved")


def traps(program_path, home, output):
    """What a new user runs into: a filtered part pick, a Change over rows selected with Shift, and
    undo in a part editor down to its part's creation; saved and read back."""
    p = start(program_path, home, output, "traps")
    new_model(p)
    p.click(*BROWSER["edit"])
    p.step("model-editor")
    pick_part_by_filter(p, "dim", 0)
    pick_part_by_filter(p, "colour m", 1)
    double_click(p, *part_row(1), "colour-mix-editor")
    change_three_rows(p)
    p.click(963, 388)  # Close
    p.step("back-from-colour-mix")
    pick_part_by_filter(p, "mac", 2)
    double_click(p, *part_row(2), "macro-editor")
    undo_in_the_macro_editor(p)
    p.click(*MODEL["close"])
    p.step("browser-again")
    p.key("ctrl+s")
    saved = os.path.join(p.common, "Personalities", "User", "Manufacturer01.xml")
    p.wait_file(saved, contains="Blue")
    undo_refused_by_the_disk(p, saved)
    hold_exit(p)
    library = p.read_library()
    for line in ("part Dimmer ranges=0", "part Colour Mix ranges=3", "range 1 0-255 Red", "range 2 0-255 Green",
                 "range 3 0-255 Blue"):
        expect(line in library, "the saved library lacks '%s':\n%s" % (line, library))
    for kind in ("part Parked", "part Macro"):
        expect(kind not in library, "the saved library holds '%s':\n%s" % (kind, library))
    p.check_logs(expected=('something else lies at "Manufacturer01.xml" now',))


# The rename dialog opened by the browser: its clear button, and its red error line.
RENAME_CLEAR = (786, 383)
RENAME_ERROR = (264, 499, 334, 15)


def rename_error_shown(shot):
    return any(red > 180 and green < 80 and blue < 80 for red, green, blue in shot.colours(*RENAME_ERROR, step=1))


def labels(program_path, home, output):
    """A label with a letter the files cannot hold: the rename dialog keeps what was typed and says
    which letter cannot be used, refuses it, and takes the label once the letter is replaced."""
    p = start(program_path, home, output, "labels")
    p.click(*BROWSER["add manufacturer"])
    p.step("rename-new-manufacturer")
    p.click(*RENAME_CLEAR)
    p.type("L")
    p.step("typed-plain-letter", until=lambda s: not rename_error_shown(s))
    # By its key name: the layout has no key of its own for it, so it arrives as text only (and is
    # mapped long enough for a busy program to read it).
    p.key("udiaeresis", delay=400)
    p.type("fter")
    p.step("typed-umlaut", until=rename_error_shown)
    p.key("Return")
    p.step("umlaut-refused", changed=False)
    expect(rename_error_shown(p.previous), "the dialog closed or forgot why the label was refused")
    p.key(*["BackSpace"] * 5)
    p.type("uefter")
    p.step("umlaut-replaced", until=lambda s: not rename_error_shown(s))
    p.key("Return")
    p.step("renamed", until=lambda s: lit(s, *user_manufacturer(0)))
    p.key("ctrl+s")
    p.wait_file(os.path.join(p.common, "Personalities", "User", "Luefter.xml"), contains="Luefter")
    hold_exit(p)
    library = p.read_library()
    expect("manufacturer Luefter" in library, "the saved library lacks the label:\n%s" % library)
    expect("Lfter" not in library, "a label lost its letter:\n%s" % library)
    p.check_logs()


JOURNEYS = {"library": library, "model": model, "options": options, "parts": parts, "traps": traps,
            "labels": labels}

if __name__ == "__main__":
    sys.exit(run(JOURNEYS, sys.argv))
