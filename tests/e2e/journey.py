#!/usr/bin/python3
"""The whole journey on the real application, driven as an assistive tool drives it.

Starts the built `orvik` on a virtual display (xvfb-run) inside a private D-Bus session
with the accessibility bus and a private keyring, a temporary home and a local stand-in
for the relay (relay_stand_in.py), and works it only through AT-SPI: controls are found
by their accessible names and roles, pressed through their actions, filled through their
editable text, and keystrokes are sent through the accessibility registry. Files are real
files of every supported kind, written by e2e_fixture_writer. A picture of the screen is
taken after every step (screenshots/ in the output folder).

Every wait is on a condition (the accessibility tree, a file, a process), polled until a
deadline; the report at the end lists how long each step waited and for what.

Usage: journey.py --binary ORVIK --fixture-writer WRITER --out FOLDER [--sanitized]
"""
import argparse
import configparser
import glob
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import traceback
import urllib.request
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
INSIDE = "ORVIK_E2E_INSIDE"
NO_DISPLAY = 75  # the inner run's answer when its virtual display never answered

# Deadlines, in seconds, for conditions the application reaches by itself. Generous: they
# only matter when something is wrong, and the sanitizer build is several times slower.
SHORT = 20
LONG = 120


# MARK: the files

RATE_LIMIT_MESSAGE = "Too many requests. Try again in a minute."
PHOTO_CAMERA = "Zeta Q5"

# name, kind, text (or photo facts), expected outcome. The outcome is the status the row
# reaches and, for a suggestion, the base name the stand-in derives from the content.
FIXTURES = [
    dict(name="statement.pdf", kind="textPdf", suggested="E2E Invoice",
         text="ORVIK-Invoice\nInvoice 2024-117 from Harbour Supplies for the spring delivery."),
    dict(name="scan.pdf", kind="scannedPdf", suggested="E2E Scanned",
         text="ORVIK-Scanned\nSigned delivery note\nfor the garden club."),
    dict(name="letter.docx", kind="docx", suggested="E2E Letter",
         text="ORVIK-Letter\nDear neighbours, the street party is on the first Saturday."),
    dict(name="budget.xlsx", kind="xlsx", suggested="E2E Budget",
         text="ORVIK-Budget\nRent\nHeating\nGroceries for the whole quarter"),
    dict(name="slides.pptx", kind="pptx", suggested="E2E Slides",
         text="ORVIK-Slides\nQuarterly review of the lending library"),
    dict(name="minutes.rtf", kind="rtf", suggested="E2E Minutes",
         text="ORVIK-Minutes\nMinutes of the residents' meeting held in the community hall."),
    dict(name="notes.txt", kind="text", suggested="E2E Notes", edited="Edited Notes",
         text="ORVIK-Notes\nThings to bring to the allotment on Sunday morning."),
    dict(name="twin-a.md", kind="text", suggested="E2E Twin",
         text="ORVIK-Twin\nThe first of two files that get the same name."),
    dict(name="twin-b.md", kind="text", suggested="E2E Twin",
         text="ORVIK-Twin\nThe second of two files that get the same name."),
    dict(name="photo.jpg", kind="jpeg", suggested="E2E Photo " + PHOTO_CAMERA,
         make="Zeta", model="Q5", date="2023:05:17 14:22:01", tag="photo"),
    dict(name="plain.txt", kind="text", status="noTextFound",
         text="A page of ordinary words that names nothing in particular at all."),
    dict(name="rate-limit.txt", kind="text", status="failed", message=RATE_LIMIT_MESSAGE,
         text="ORVIK-FAIL-429-MESSAGE\nThe relay answers that it is busy, with a message."),
    dict(name="http-429.txt", kind="text", status="failed", message="HTTP 429",
         text="ORVIK-FAIL-429\nThe relay answers that it is busy, without a message."),
    dict(name="bad-json.txt", kind="text", status="failed",
         message="Unexpected response from the model.",
         text="ORVIK-FAIL-BADJSON\nThe relay answers with a body that is not JSON."),
    dict(name="hang.txt", kind="text", status="failed", message=None,
         text="ORVIK-FAIL-HANG\nThe relay does not answer until it is told to."),
]
# Written aside at the start and moved into the watched folder later.
WATCHED = dict(name="arrival.docx", kind="docx", suggested="E2E Arrival",
               text="ORVIK-Arrival\nA letter that lands in the watched folder by itself.")

for fixture in FIXTURES + [WATCHED]:
    if "suggested" in fixture:
        fixture.setdefault("status", "suggested")
        word = fixture["suggested"].split()[1] if fixture["kind"] != "jpeg" else "photo"
        fixture.setdefault("tag", word.lower())


def base(name):
    return os.path.splitext(name)[0]


def extension(name):
    return os.path.splitext(name)[1]


# MARK: the interface texts

class Texts:
    """The interface texts in the chosen language, from the application's own tables."""

    def __init__(self):
        self.tables = {}
        for path in glob.glob(os.path.join(SOURCE, "resources/translations/*_*.ts")):
            language = path.rsplit("_", 1)[1][:-3]
            table = self.tables.setdefault(language, {})
            for message in ElementTree.parse(path).getroot().iter("message"):
                source = message.findtext("source")
                translation = message.find("translation")
                if translation is None or translation.get("type") in ("unfinished", "obsolete"):
                    continue
                table.setdefault(source, set()).add(translation.text or "")
        self.language = "en"

    def all(self, text):
        """Every way the text may read in the current language."""
        if self.language == "en":
            return {text}
        return self.tables.get(self.language, {}).get(text, {text})

    def one(self, text):
        found = self.all(text)
        if len(found) != 1:
            raise AssertionError(f"{text!r} reads {sorted(found)} in {self.language}")
        return next(iter(found))


TEXTS = Texts()
STATUS_TEXTS = {"pending": "Pending", "processing": "Analyzing…", "suggested": "Suggested",
                "renamed": "Renamed", "alreadyRenamed": "Already renamed",
                "noTextFound": "No text found", "notSupportedYet": "Not supported yet",
                "failed": "Failed"}


# MARK: waiting, recording, pictures

class JourneyFailure(Exception):
    pass


class Recorder:
    def __init__(self, out):
        self.out = out
        self.shots = os.path.join(out, "screenshots")
        os.makedirs(self.shots, exist_ok=True)
        self.steps = []
        self.current = None
        self.shot_count = 0

    def begin(self, name):
        self.current = {"step": name, "seconds": 0.0, "waits": []}
        self.current["started"] = time.monotonic()
        self.steps.append(self.current)
        print(f"-- {name}", flush=True)

    def end(self):
        step = self.current
        step["seconds"] = round(time.monotonic() - step.pop("started"), 2)
        waited = sum(w["seconds"] for w in step["waits"])
        print(f"   {step['seconds']:.2f}s, {waited:.2f}s of it waiting", flush=True)

    def waited(self, what, seconds):
        if self.current is not None:
            self.current["waits"].append({"for": what, "seconds": round(seconds, 3)})

    def screenshot(self, name, area=None):
        """The screen, cut to `area` (x, y, width, height) when given."""
        self.shot_count += 1
        path = os.path.join(self.shots, f"{self.shot_count:02d}-{name}.png")
        crop = ["-crop", "%dx%d+%d+%d" % (area[2], area[3], area[0], area[1])] if area else []
        subprocess.run(["import", "-window", "root"] + crop + [path], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return path

    def write(self, extra):
        with open(os.path.join(self.out, "journey-report.json"), "w") as f:
            json.dump({"steps": self.steps, **extra}, f, indent=1)


RECORDER = None


def wait_for(what, condition, timeout=SHORT, interval=0.05):
    """Polls `condition` until it gives something true, and returns that. Errors raised
    while the tree is changing under the poll count as not yet."""
    start = time.monotonic()
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                RECORDER.waited(what, time.monotonic() - start)
                return value
        except (JourneyFailure, AssertionError):
            raise
        except Exception as error:  # a node that went away while it was read
            last_error = error
        if time.monotonic() - start > timeout:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise JourneyFailure(f"timed out after {timeout}s waiting for {what}{detail}")
        time.sleep(interval)


# MARK: the accessibility tree

import pyatspi  # noqa: E402  (only /usr/bin/python3 has it; imported after the docs)
from gi.repository import Atspi, GLib  # noqa: E402

# How long a call into the application waits for its answer. libatspi's own 0.8 s is
# less than the sanitizer build takes, under load, to answer an action that renames.
Atspi.set_timeout(SHORT * 1000, LONG * 1000)


def safe(read, default=None):
    try:
        return read()
    except Exception:
        return default


def showing(node):
    return safe(lambda: node.getState().contains(pyatspi.STATE_SHOWING), False)


def enabled(node):
    return safe(lambda: node.getState().contains(pyatspi.STATE_ENABLED), False)


def children(node):
    count = safe(lambda: node.childCount, 0)
    for i in range(count):
        child = safe(lambda: node.getChildAtIndex(i))
        if child is not None:
            yield child


def walk(node, prune=None):
    """Depth first; `prune` stops the descent below a node."""
    yield node
    if prune and prune(node):
        return
    for child in children(node):
        yield from walk(child, prune)


# Long listings in file panels are not searched unless asked for.
def item_views(node):
    return safe(lambda: node.getRole(), None) in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE,
                                                  pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE)


def pump_events():
    """Lets the accessibility events that arrived meanwhile reach their listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


class Heard:
    """What a screen reader would speak of the application's own news: every notification
    that comes into view, with its name, as Orca listens for it."""

    def __init__(self):
        self.lines = []
        pyatspi.Registry.registerEventListener(self.on_showing, "object:state-changed:showing")

    def on_showing(self, event):
        if not event.detail1:
            return
        if safe(lambda: event.source.getRole()) == pyatspi.ROLE_NOTIFICATION:
            self.lines.append(safe(lambda: event.source.name, ""))

    def wait(self, what, matches, timeout=SHORT):
        """Waits until a line heard since the last wait matches; returns it."""
        found = []

        def heard():
            pump_events()
            found[:] = [line for line in self.lines if matches(line)]
            return bool(found)
        wait_for(f"to hear {what}", heard, timeout=timeout)
        self.lines.clear()
        return found[0]


class App:
    def __init__(self, process):
        self.process = process

    def roots(self):
        """The application's top-level windows on the accessibility bus. Popovers are in
        the window's own tree."""
        if self.process.poll() is not None:
            raise JourneyFailure(f"orvik ended, with {self.process.returncode}")
        pump_events()
        desktop = pyatspi.Registry.getDesktop(0)
        windows = []
        for app in children(desktop):
            if safe(lambda: app.get_process_id(), None) == self.process.pid:
                windows = list(children(app))
        return windows

    def find_all(self, name=None, role=None, names=None, in_lists=False, visible=True,
                 where=None):
        wanted = set(names) if names else ({name} if name is not None else None)
        found = []
        for root in self.roots():
            for node in walk(root, None if in_lists else item_views):
                if role is not None and safe(lambda: node.getRole()) != role:
                    continue
                if wanted is not None and safe(lambda: node.name) not in wanted:
                    continue
                if visible and not showing(node):
                    continue
                if where and not where(node):
                    continue
                found.append(node)
        return found

    def find(self, name=None, role=None, **kw):
        found = self.find_all(name, role, **kw)
        return found[0] if found else None

    def text(self, english, role=None, **kw):
        """The node showing an interface text, in the current language."""
        return self.find(role=role, names=TEXTS.all(english), **kw)

    def wait_text(self, english, role=None, timeout=SHORT, **kw):
        return wait_for(f"{english!r} to show", lambda: self.text(english, role, **kw), timeout)

    def gone(self, english, role=None, timeout=SHORT, **kw):
        wait_for(f"{english!r} to go", lambda: self.text(english, role, **kw) is None, timeout)


def do_action(node, *names):
    action = node.queryAction()
    available = [action.getName(i) for i in range(action.nActions)]
    for name in names:
        if name in available:
            action.doAction(available.index(name))
            return
    raise JourneyFailure(f"{safe(lambda: node.name)!r} has no action {names}; it has {available}")


def press(node):
    do_action(node, "Press", "press", "click", "Toggle", "toggle")


def set_text(node, text):
    node.queryEditableText().setTextContents(text)


def node_text(node):
    return safe(lambda: node.queryText().getText(0, -1), "")


# Keys through the accessibility registry, as an on-screen keyboard sends them.
KEYSYMS = {"Return": 0xFF0D, "Escape": 0xFF1B, "Up": 0xFF52, "Down": 0xFF54, "z": 0x7A,
           "comma": 0x2C}
CONTROL_KEYCODE = 37  # Control_L in the X server's default keymap


def key(keysym, control=False):
    registry = pyatspi.Registry
    if control:
        registry.generateKeyboardEvent(CONTROL_KEYCODE, None, pyatspi.KEY_PRESS)
    try:
        registry.generateKeyboardEvent(KEYSYMS[keysym], None, pyatspi.KEY_SYM)
    finally:
        if control:
            registry.generateKeyboardEvent(CONTROL_KEYCODE, None, pyatspi.KEY_RELEASE)


def grab_focus(node):
    """Gives a node the keyboard focus, as an assistive tool does: never a click at a
    position, which would hide a control such a tool cannot reach."""
    if not node.queryComponent().grabFocus():
        raise JourneyFailure(f"{safe(lambda: node.name)!r} refused the focus")


def checked(node):
    return safe(lambda: node.getState().contains(pyatspi.STATE_CHECKED), False)


def active(node):
    return safe(lambda: node.getState().contains(pyatspi.STATE_ACTIVE), False)


def focused(node):
    return safe(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), False)


def dump_tree(app, path):
    with open(path, "w") as out:
        for root in app.roots():
            def visit(node, depth):
                role = safe(lambda: node.getRoleName(), "?")
                name = safe(lambda: node.name, "?")
                desc = safe(lambda: node.description, "")
                state = "showing" if showing(node) else "hidden"
                out.write(f"{'  ' * depth}[{role}] {name!r} {desc!r} {state}\n")
                if depth < 40:
                    for child in children(node):
                        visit(child, depth + 1)
            visit(root, 0)


# MARK: the journey's steps

class Journey:
    def __init__(self, args, app, relay, paths):
        self.args = args
        self.app = app
        self.relay = relay
        self.paths = paths
        self.files = paths["files"]
        self.inbox = paths["inbox"]
        self.config = os.path.join(paths["home"], ".config", "orvik", "orvik.conf")
        self.heard = Heard()
        self.hashes = {}  # content digest -> the fixture
        self.renamed = []  # fixtures renamed by Rename All, in the history's order (newest first)
        self.reverted = []
        # What the journey switched on in the settings, for what follows to expect.
        self.tags = False
        self.watching = False

    # helpers

    def shot(self, name):
        # The application's windows and panels included (popovers are inside the window).
        boxes = []
        for root in self.app.roots():
            box = safe(lambda: root.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
            if box is not None and box.width > 0 and box.height > 0 and showing(root):
                boxes.append((box.x, box.y, box.x + box.width, box.y + box.height))
        area = None
        if boxes:
            left, top = max(0, min(b[0] for b in boxes)), max(0, min(b[1] for b in boxes))
            area = (left, top, max(b[2] for b in boxes) - left, max(b[3] for b in boxes) - top)
        RECORDER.screenshot(name, area)

    def settings(self):
        return read_settings(self.config)

    def wait_setting(self, key, expected, timeout=SHORT):
        wait_for(f"{key}={expected!r} in orvik.conf",
                 lambda: self.settings().get(key) == expected, timeout)

    def file_list(self):
        names = {f["name"] for f in FIXTURES} | {final_name(f) for f in FIXTURES}
        names |= {WATCHED["name"]}
        for node in self.app.find_all(role=pyatspi.ROLE_LIST, in_lists=True):
            if any(safe(lambda: c.name) in names for c in children(node)):
                return node
        return None

    def rows(self):
        listing = self.file_list()
        if listing is None:
            return {}
        return {safe(lambda: r.name): r for r in children(listing)}

    def row(self, name):
        return self.rows().get(name)

    def row_status(self, name):
        """The status text a row reads out, or None while it is not there."""
        row = self.row(name)
        if row is None:
            return None
        description = safe(lambda: row.description, "") or ""
        for status, english in STATUS_TEXTS.items():
            for text in TEXTS.all(english):
                if description == text or description.startswith(text + ", "):
                    return status
        return None

    def row_description(self, name):
        row = self.row(name)
        return (safe(lambda: row.description, "") or "") if row is not None else ""

    def suggested_name_text(self, full_name):
        return {t.replace("%@", full_name) for t in TEXTS.all("Suggested name: %@")}

    def press_text(self, english, role=pyatspi.ROLE_PUSH_BUTTON, timeout=SHORT, **kw):
        node = wait_for(f"{english!r} to be pressable",
                        lambda: (lambda n: n if n is not None and enabled(n) else None)(
                            self.app.text(english, role, **kw)), timeout)
        press(node)
        return node

    def dialog(self):
        """The file panel on screen, if one is."""
        for root in self.app.roots():
            if safe(lambda: root.getRole()) in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER) \
                    and showing(root):
                return root
        return None

    def choose_in_panel(self, path, what):
        """Types a path into the open panel's name field and chooses it."""
        panel = wait_for(f"the open panel for {what}", self.dialog)
        field = wait_for("the panel's file name field", lambda: next(
            (n for n in walk(panel, item_views)
             if safe(lambda: n.getRole()) == pyatspi.ROLE_TEXT and showing(n)
             and safe(lambda: n.queryEditableText(), None) is not None), None))
        set_text(field, path)
        wait_for("the path in the name field", lambda: node_text(field) == path)
        self.shot(f"panel-{what}")
        accept = wait_for("the panel's accept button", lambda: next(
            (b for b in walk(panel, item_views)
             if safe(lambda: b.getRole()) == pyatspi.ROLE_PUSH_BUTTON and showing(b)
             and enabled(b) and (safe(lambda: b.name) or "").replace("&", "")
             in PANEL_ACCEPT_NAMES[TEXTS.language]), None))
        press(accept)
        wait_for(f"the open panel for {what} to close", lambda: self.dialog() is None)

    # steps

    def onboarding(self):
        self.app.wait_text("Welcome to Orvik", timeout=LONG)
        self.shot("onboarding-welcome")
        self.press_text("Get Started")
        self.app.wait_text("Give Orvik access to Finder")
        self.shot("onboarding-permission")
        self.press_text("Continue")
        self.app.wait_text("Start renaming", pyatspi.ROLE_PUSH_BUTTON)
        self.shot("onboarding-ready")
        self.press_text("Start renaming")
        self.app.gone("Start renaming", pyatspi.ROLE_PUSH_BUTTON)
        self.app.wait_text("Drop your files here")
        self.wait_setting("hasCompletedOnboarding", "true")
        self.shot("main-window-empty")

    def add_files(self):
        self.press_text("Add Files…")
        self.choose_in_panel(self.files, "files")
        expected = {f["name"] for f in FIXTURES}
        wait_for("a row for every file", lambda: set(self.rows()) == expected)
        for fixture in FIXTURES:
            assert self.row_status(fixture["name"]) == "pending", fixture["name"]
        self.shot("files-added")


    def open_settings_tab(self, tab):
        if self.app.text(tab, pyatspi.ROLE_RADIO_BUTTON) is None:
            self.press_text("Settings")
        press(self.app.wait_text(tab, pyatspi.ROLE_RADIO_BUTTON))
        wait_for(f"the {tab} tab to be selected", lambda: safe(
            lambda: self.app.text(tab, pyatspi.ROLE_RADIO_BUTTON).getState().contains(
                pyatspi.STATE_CHECKED), False))

    def close_sheet(self, content):
        """Closes the sheet whose content shows `content` with its own Done button."""
        self.press_text("Done")
        self.app.gone(content)

    def switch_on(self, english):
        switch = self.app.wait_text(english, pyatspi.ROLE_CHECK_BOX)
        if not switch.getState().contains(pyatspi.STATE_CHECKED):
            press(switch)
        wait_for(f"{english!r} to be on", lambda: safe(
            lambda: self.app.text(english, pyatspi.ROLE_CHECK_BOX).getState().contains(
                pyatspi.STATE_CHECKED), False))

    def tags_on(self):
        self.open_settings_tab("Tags")
        self.switch_on("Add Finder tags to renamed files")
        self.wait_setting("writeFinderTags", "true")
        self.tags = True
        self.shot("settings-tags")
        self.close_sheet("Add Finder tags to renamed files")

    def template_picker(self):
        """Chooses a template by name, then another with the arrows and Return, as the
        template picker's popover offers them to the keyboard and to assistive tools."""
        button = lambda: self.app.find(role=pyatspi.ROLE_PUSH_BUTTON, where=lambda n: any(
            (safe(lambda: n.name) or "").startswith(t) for t in TEXTS.all("Template:")))
        picker = wait_for("the template picker", button)
        press(picker)
        default = self.app.wait_text("Default settings", pyatspi.ROLE_RADIO_BUTTON)
        assert checked(default), "no template chosen, yet 'Default settings' is not checked"
        invoice = self.app.wait_text("Invoice", pyatspi.ROLE_RADIO_BUTTON)
        assert not checked(invoice)
        press(invoice)
        wait_for("'Invoice' to be the checked row", lambda: checked(
            self.app.text("Invoice", pyatspi.ROLE_RADIO_BUTTON)) and not checked(
            self.app.text("Default settings", pyatspi.ROLE_RADIO_BUTTON)))
        self.shot("template-popover")
        # The keyboard: the focus is on a row of the popover; Down twice from "Default
        # settings" reaches "Receipt", and Return chooses it.
        wait_for("a row of the popover to have the focus", lambda: focused(
            self.app.text("Default settings", pyatspi.ROLE_RADIO_BUTTON)))
        key("Down")
        wait_for("'Invoice' to have the focus", lambda: focused(
            self.app.text("Invoice", pyatspi.ROLE_RADIO_BUTTON)))
        key("Down")
        key("Return")
        wait_for("'Receipt' to be the checked row", lambda: checked(
            self.app.text("Receipt", pyatspi.ROLE_RADIO_BUTTON)))
        key("Escape")
        self.app.gone("Receipt", pyatspi.ROLE_RADIO_BUTTON)
        wait_for("the picker to read the template", lambda: any(
            t in (safe(lambda: button().name) or "") for t in TEXTS.all("Receipt")))
        wait_for("the focus back on the picker", lambda: focused(button()))

    def suggest_names(self):
        self.press_text("Suggest Names")
        hang = next(f for f in FIXTURES if f["name"] == "hang.txt")
        # Every file but the one whose relay request hangs gets its answer; that one stays
        # in analysis, and the window stays usable meanwhile.
        others = [f for f in FIXTURES if f is not hang]
        wait_for("every row but the hanging one to get its outcome", lambda: all(
            self.row_status(f["name"]) == f["status"] for f in others), timeout=LONG)
        assert self.row_status(hang["name"]) == "processing", self.row_description("hang.txt")
        self.shot("suggestions")
        for fixture in others:
            description = self.row_description(fixture["name"])
            if fixture["status"] == "suggested":
                full = fixture["suggested"] + extension(fixture["name"])
                assert any(t in description for t in self.suggested_name_text(full)), \
                    (fixture["name"], description)
                if self.tags:
                    tags = " · ".join(["e2e", fixture["tag"]])
                    assert tags in description, (fixture["name"], description)
            if fixture.get("message"):
                assert fixture["message"] in description, (fixture["name"], description)
        self.check_requests()

    def check_requests(self):
        """What reached the relay: the right content of every file, one credential."""
        requests = self.relay.relay_requests()
        contents = "\n".join(r["contents"] for r in requests)
        for fixture in FIXTURES:
            if fixture["kind"] == "jpeg":
                photo = [r for r in requests if r["images"] == 1]
                assert len(photo) == 1, photo
                assert "- Camera: " + PHOTO_CAMERA in photo[0]["contents"], photo[0]
                assert "- Date taken: 2023-05-17" in photo[0]["contents"], photo[0]
            elif "ORVIK-" in fixture["text"]:
                marker = fixture["text"].split("\n")[0]
                assert marker in contents, f"{marker} never reached the relay"
        assert len(requests) == len(FIXTURES), [r["contents"][:40] for r in requests]
        assert all(r["tags"] == self.tags for r in requests), "tags asked for against the setting"
        credentials = {r["credential"] for r in requests}
        assert len(credentials) == 1, "the relay credential changed between requests"

    def relay_errors(self):
        # The hanging request is let go: the relay closes the connection without a word.
        self.relay.release_hangs()
        wait_for("the hanging row to fail", lambda: self.row_status("hang.txt") == "failed",
                 timeout=LONG)
        description = self.row_description("hang.txt")
        others = {f["message"] for f in FIXTURES if f.get("message")}
        message = description.split(", ", 1)[1] if ", " in description else ""
        assert message and message not in others, description
        for fixture in FIXTURES:
            if fixture["status"] == "failed" and fixture.get("message"):
                assert fixture["message"] in self.row_description(fixture["name"])
        self.shot("relay-errors")

    def edit_name(self):
        fixture = next(f for f in FIXTURES if f.get("edited"))
        row = self.row(fixture["name"])
        do_action(row, "Edit Name")
        field = wait_for("the row's name field", lambda: next(
            (c for c in children(self.row(fixture["name"]))
             if safe(lambda: c.queryEditableText(), None) is not None), None))
        assert node_text(field) == fixture["suggested"], node_text(field)
        set_text(field, fixture["edited"])
        wait_for("the edited name in the field", lambda: node_text(field) == fixture["edited"])
        self.shot("name-editing")
        # Return in the field ends the editing; the field is given the keyboard first.
        if not focused(field):
            grab_focus(field)
        wait_for("the name field to have the keyboard focus", lambda: focused(field))
        key("Return")
        wait_for("the name field to close", lambda: not any(
            True for _ in children(self.row(fixture["name"]))))
        full = fixture["edited"] + extension(fixture["name"])
        wait_for("the row to read the edited name", lambda: any(
            t in self.row_description(fixture["name"]) for t in self.suggested_name_text(full)))

    def current_name(self, fixture):
        if fixture.get("renamed") and fixture not in self.reverted:
            return final_name(fixture)
        return fixture["name"]

    def number_conflicts(self):
        """Files that get the same name are numbered in list order: the first keeps it."""
        order = list(self.rows())
        taken = {}
        for fixture in sorted((f for f in FIXTURES if f["status"] == "suggested"),
                              key=lambda f: order.index(f["name"])):
            wanted = (fixture.get("edited") or fixture["suggested"]) + extension(fixture["name"])
            taken[wanted] = taken.get(wanted, 0) + 1
            if taken[wanted] > 1:
                fixture["numbered"] = f"{fixture['suggested']} {taken[wanted]}"

    def rename_all(self):
        self.number_conflicts()
        for fixture in FIXTURES:
            self.hashes.setdefault(digest(os.path.join(self.files, fixture["name"])), fixture)
        self.press_text("Rename All")
        suggested = [f for f in FIXTURES if f["status"] == "suggested"]
        wait_for("every named file to be renamed", lambda: all(
            self.row(final_name(f)) is not None and self.row_status(final_name(f)) == "renamed"
            for f in suggested), timeout=LONG)
        self.shot("renamed")
        count = len(suggested)
        self.heard.wait("how many Rename All renamed",
                        lambda line: line == f"{count} of {count} renamed", timeout=LONG)
        listing = folder_listing(self.files)
        expected = sorted([final_name(f) for f in suggested] +
                          [f["name"] for f in FIXTURES if f["status"] != "suggested"])
        assert listing == expected, (listing, expected)
        for fixture in FIXTURES:
            path = os.path.join(self.files, final_name(fixture))
            assert self.hashes[digest(path)] is fixture, path
            want = ["e2e", fixture["tag"]] if self.tags and fixture["status"] == "suggested" else []
            assert tags_of(path) == want, (path, tags_of(path))
            if fixture["status"] != "suggested":
                assert self.row_status(fixture["name"]) == fixture["status"], fixture["name"]
        for fixture in suggested:
            fixture["renamed"] = True

    def history_rows(self):
        listing = self.app.text("History", pyatspi.ROLE_LIST, in_lists=True)
        if listing is None:
            return []
        return [r for r in children(listing) if safe(lambda: r.getRole()) == pyatspi.ROLE_LIST_ITEM]

    def history(self):
        self.press_text("History")
        renamed = [f for f in FIXTURES if f.get("renamed")]
        wanted = sorted(final_name(f) for f in renamed)
        wait_for("the history to list every rename", lambda: sorted(
            safe(lambda: r.name) for r in self.history_rows()) == wanted)
        self.shot("history")
        # Newest first: the first is left for Undo, the second is reverted here.
        rows = self.history_rows()
        newest, chosen = rows[0].name, rows[1].name
        self.undo_target = next(f for f in renamed if final_name(f) == newest)
        target = next(f for f in renamed if final_name(f) == chosen)
        do_action(rows[1], "Revert")
        wait_for("the history entry to read as reverted", lambda: not any(
            safe(lambda: r.name) == chosen and safe(lambda: r.queryAction().nActions, 0) > 0
            for r in self.history_rows()))
        self.reverted.append(target)
        wait_for("the file back under its old name", lambda: os.path.exists(
            os.path.join(self.files, target["name"])))
        assert not os.path.exists(os.path.join(self.files, final_name(target)))
        self.heard.wait("the revert, over the history sheet",
                        lambda line: line == f"Reverted to {target['name']}")
        self.shot("history-reverted")
        self.close_sheet("Search history")
        wait_for("its row pending again under its old name",
                 lambda: self.row_status(target["name"]) == "pending")

    def undo(self):
        target = self.undo_target
        # The keyboard on the main window, outside any text field (on the History button,
        # given the focus as an assistive tool gives it): Ctrl+Z reverts the newest rename.
        grab_focus(self.app.text("History", pyatspi.ROLE_PUSH_BUTTON))
        wait_for("the main window to be active", lambda: any(active(r) for r in self.app.roots()))
        wait_for("no text field to have the focus", lambda: not any(
            focused(n) for n in self.app.find_all(role=pyatspi.ROLE_TEXT, in_lists=True)))
        key("z", control=True)
        wait_for("the newest rename to be reverted on disk", lambda: os.path.exists(
            os.path.join(self.files, target["name"])))
        assert not os.path.exists(os.path.join(self.files, final_name(target)))
        wait_for("its row pending again", lambda: self.row_status(target["name"]) == "pending")
        self.heard.wait("the undo", lambda line: line == f"Reverted to {target['name']}")
        self.reverted.append(target)
        self.shot("undone")

    def language_nl(self):
        self.open_settings_tab("Language")
        # Named by what it sets; the language shown is its description.
        picker = self.app.text("Interface language", pyatspi.ROLE_PUSH_BUTTON)
        assert picker.description in TEXTS.all("System"), picker.description
        press(picker)
        # The options are radio buttons in the window's tree, above the settings sheet.
        system = self.app.wait_text("System", pyatspi.ROLE_RADIO_BUTTON)
        assert checked(system), "the stored choice is not the checked option"
        self.shot("language-popover")
        press(self.app.wait_text("Nederlands", pyatspi.ROLE_RADIO_BUTTON))
        self.app.gone("System", pyatspi.ROLE_RADIO_BUTTON)
        self.wait_setting("uiLanguage", "nl")
        TEXTS.language = "nl"
        self.app.wait_text("Interface language")
        self.shot("settings-language-nl")
        self.close_sheet("Interface language")
        # The main window follows: its buttons and the rows' statuses read in Dutch.
        for english in ("Add Files…", "Clear", "History", "Settings"):
            self.app.wait_text(english)
        self.app.wait_text("Suggest Names", pyatspi.ROLE_PUSH_BUTTON)
        wait_for("the rows' statuses in Dutch", lambda: all(
            self.row_status(self.current_name(f)) is not None for f in FIXTURES))
        assert TEXTS.one("Renamed") != "Renamed"
        self.shot("main-window-nl")

    def watch_folder(self):
        self.open_settings_tab("Watch Folder")
        switch = self.app.wait_text("Suggest names for new files automatically",
                                    pyatspi.ROLE_CHECK_BOX)
        press(switch)
        # With no folder chosen yet, switching watching on asks for one.
        self.choose_in_panel(self.inbox, "watched-folder")
        self.wait_setting("watchFolderEnabled", "true")
        self.wait_setting("watchFolderPath", self.inbox)
        self.watching = True
        self.shot("settings-watch")
        self.close_sheet("Also include files already in this folder")
        self.app.wait_text("is being watched")
        self.app.wait_text("Active")
        requests = len(self.relay.relay_requests())
        os.rename(os.path.join(self.paths["aside"], WATCHED["name"]),
                  os.path.join(self.inbox, WATCHED["name"]))
        # The delivery starts a run by itself; it takes up every pending file, so the two
        # reverted ones are suggested again too.
        again = [WATCHED] + self.reverted
        wait_for("the new file to be listed and suggested by itself", lambda: all(
            self.row_status(f["name"]) == "suggested" for f in again), timeout=LONG)
        full = WATCHED["suggested"] + extension(WATCHED["name"])
        assert any(t in self.row_description(WATCHED["name"])
                   for t in self.suggested_name_text(full)), self.row_description(WATCHED["name"])
        new = [r["contents"].split()[0] for r in self.relay.relay_requests()[requests:]]
        wanted = [f["text"].split()[0] if f["kind"] != "jpeg" else "PHOTO" for f in again]
        assert sorted(new) == sorted(wanted), (new, wanted)
        self.shot("watched-file")

    def quit(self):
        self.press_text("Close")
        process = self.app.process
        wait_for("the application to quit", lambda: process.poll() is not None, timeout=LONG)
        assert process.returncode == 0, f"orvik ended with {process.returncode}"

    def after_quit(self):
        stored = self.settings()
        expected = {"hasCompletedOnboarding": "true"}
        if self.tags:
            expected["writeFinderTags"] = "true"
        if TEXTS.language != "en":
            expected["uiLanguage"] = TEXTS.language
        if self.watching:
            expected.update({"watchFolderEnabled": "true", "watchFolderPath": self.inbox})
        for k, v in expected.items():
            assert stored.get(k) == v, (k, stored.get(k))
        log = json.loads(stored["renameLog"])
        renamed = [f for f in FIXTURES if f.get("renamed")]
        assert len(log) == len(renamed), log
        undone = {os.path.basename(e["toPath"]) for e in log if e.get("undoneAt")}
        assert undone == {final_name(f) for f in self.reverted}, undone
        for entry in log:
            fixture = next(f for f in renamed if final_name(f) == os.path.basename(entry["toPath"]))
            assert entry["fromPath"] == os.path.join(self.files, fixture["name"]), entry
        # Nothing overwritten or lost: every file there once, with its own bytes.
        listing = folder_listing(self.files)
        wanted = sorted(f["name"] if (f in self.reverted or not f.get("renamed")) else final_name(f)
                        for f in FIXTURES)
        assert listing == wanted, (listing, wanted)
        for name in listing:
            fixture = self.hashes[digest(os.path.join(self.files, name))]
            assert name in (fixture["name"], final_name(fixture)), name
        assert folder_listing(self.inbox) == ([WATCHED["name"]] if self.watching else [])


def final_name(fixture):
    """The name a fixture carries once Rename All renamed it."""
    if fixture["status"] != "suggested":
        return fixture["name"]
    name = fixture.get("numbered") or fixture.get("edited") or fixture["suggested"]
    return name + extension(fixture["name"])


# The accept buttons of Qt's file panels ("Open" for files, "Choose" for folders), in
# the interface language: Qt's own texts follow it.
PANEL_ACCEPT_NAMES = {"en": {"Open", "Choose"}, "nl": {"Openen", "Kiezen"}}


# MARK: settings and files on disk

def read_settings(path):
    """orvik.conf as QSettings writes it: an INI file, values of the General group."""
    parser = configparser.RawConfigParser(strict=False, interpolation=None)
    parser.optionxform = str
    try:
        with open(path, encoding="utf-8") as f:
            parser.read_string(f.read())
    except (OSError, configparser.Error):
        return {}
    if not parser.has_section("General"):
        return {}
    return {k: unquote_setting(v) for k, v in parser.items("General")}


def unquote_setting(value):
    """A value as QSettings writes it: quoted when it needs to be, with its own escapes
    (\\x takes every hex digit that follows, a backslash and digits is octal), and data
    as @ByteArray(...)."""
    value = value.strip()
    if len(value) >= 2 and value[0] == '"' and value[-1] == '"':
        value = value[1:-1]
    value = QT_ESCAPE.sub(qt_unescape_one, value)
    if value.startswith("@ByteArray(") and value.endswith(")"):
        value = value[len("@ByteArray("):-1].encode("latin-1", "replace").decode("utf-8", "replace")
    return value


QT_ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]+|[0-7]+|.)", re.S)
QT_SIMPLE = {"a": "\a", "b": "\b", "f": "\f", "n": "\n", "r": "\r", "t": "\t", "v": "\v"}


def qt_unescape_one(match):
    code = match.group(1)
    if code[0] == "x" and len(code) > 1:
        return chr(min(int(code[1:], 16), 0x10FFFF))
    if code[0] in "01234567":
        return chr(min(int(code, 8), 0x10FFFF))
    return QT_SIMPLE.get(code, code)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def folder_listing(folder):
    return sorted(n for n in os.listdir(folder) if not n.startswith("."))


def tags_of(path):
    try:
        raw = os.getxattr(path, "user.xdg.tags")
    except OSError:
        return []
    return [t for t in raw.decode("utf-8").split(",") if t]


# MARK: the session

class Session:
    """The processes of one journey: accessibility bus, keyring, relay stand-in, app."""

    def __init__(self, args):
        self.args = args
        self.out = os.path.abspath(args.out)
        self.logs = os.path.join(self.out, "logs")
        self.processes = []
        self.home = os.environ["HOME"]

    def spawn(self, name, command, **kw):
        log = open(os.path.join(self.logs, name + ".log"), "w")
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, **kw)
        self.processes.append((name, process))
        return process

    def name_has_owner(self, name):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
            capture_output=True, text=True)
        return "boolean true" in result.stdout

    def start_accessibility(self):
        self.spawn("at-spi-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for("the accessibility bus", lambda: self.name_has_owner("org.a11y.Bus"))
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                        "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"],
                       check=True, stdout=subprocess.DEVNULL)

    def start_keyring(self):
        # Its own unlocked keyring in the temporary home: the relay credential is kept there.
        keyring = subprocess.Popen(
            ["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        keyring.stdin.write(b"e2e-pass")
        keyring.stdin.close()
        self.processes.append(("keyring", keyring))
        wait_for("the private keyring", lambda: self.name_has_owner("org.freedesktop.secrets"))

    def start_relay(self):
        port_file = os.path.join(self.out, "relay.port")
        self.relay_log = os.path.join(self.logs, "relay-requests.jsonl")
        self.spawn("relay", [sys.executable, os.path.join(HERE, "relay_stand_in.py"),
                             "--port-file", port_file, "--log", self.relay_log,
                             "--delay", str(self.args.relay_delay)])
        port = wait_for("the relay stand-in to listen", lambda: open(port_file).read().strip()
                        if os.path.exists(port_file) else None)
        self.relay_url = f"http://127.0.0.1:{port}/"

    def relay_requests(self):
        if not os.path.exists(self.relay_log):
            return []
        with open(self.relay_log) as f:
            return [json.loads(line) for line in f if line.strip()]

    def release_hangs(self):
        request = urllib.request.Request(self.relay_url + "control/release-hangs", data=b"{}",
                                         method="POST")
        with urllib.request.urlopen(request, timeout=10) as reply:
            reply.read()

    def write_fixtures(self):
        self.files = os.path.join(self.home, "Documents", "To name")
        self.inbox = os.path.join(self.home, "Inbox")
        self.aside = os.path.join(self.out, "aside")
        os.makedirs(self.inbox)
        for folder, fixtures in ((self.files, FIXTURES), (self.aside, [WATCHED])):
            spec = os.path.join(self.out, f"fixtures-{os.path.basename(folder)}.json")
            with open(spec, "w") as f:
                json.dump([{k: v for k, v in fx.items()
                            if k in ("name", "kind", "text", "make", "model", "date")}
                           for fx in fixtures], f)
            environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            subprocess.run([self.args.fixture_writer, spec, folder], check=True,
                           env=environment, timeout=LONG)

    def start_app(self):
        environment = dict(os.environ)
        environment.update({
            "ORVIK_RELAY_URL": self.relay_url,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
        })
        for name in ("QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"):
            environment.pop(name, None)
        if self.args.sanitized:
            self.sanitizer_logs = os.path.join(self.logs, "sanitizer")
            os.makedirs(self.sanitizer_logs, exist_ok=True)
            prefix = os.path.join(self.sanitizer_logs, "report")
            environment["ASAN_OPTIONS"] = ":".join(filter(None, [
                os.environ.get("ASAN_OPTIONS", "detect_leaks=1"), "log_path=" + prefix]))
            environment["UBSAN_OPTIONS"] = ":".join(filter(None, [
                os.environ.get("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"),
                "log_path=" + prefix]))
            supp = os.path.join(SOURCE, "tests", "lsan.supp")
            environment.setdefault("LSAN_OPTIONS", f"suppressions={supp}:print_suppressions=0")
        self.app_process = self.spawn("orvik", [self.args.binary], env=environment,
                                      cwd=self.home)
        return App(self.app_process)

    def sanitizer_reports(self):
        if not self.args.sanitized:
            return []
        return sorted(glob.glob(os.path.join(self.sanitizer_logs, "report*")))

    def stop(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def display_works():
    return subprocess.run(["import", "-window", "root", "-crop", "1x1+0+0", "png:/dev/null"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          timeout=30).returncode == 0


def inner(args):
    global RECORDER
    RECORDER = Recorder(os.path.abspath(args.out))
    RECORDER.begin("display")
    try:
        wait_for("the virtual display to answer", display_works)
    except JourneyFailure as failure:
        print(failure)
        return NO_DISPLAY
    RECORDER.end()
    open(os.path.join(os.path.abspath(args.out), "started"), "w").close()
    session = Session(args)
    os.makedirs(session.logs, exist_ok=True)
    started = time.monotonic()
    outcome = "failed"
    journey = None
    try:
        RECORDER.begin("session")
        session.start_accessibility()
        session.start_keyring()
        session.start_relay()
        session.write_fixtures()
        app = session.start_app()
        RECORDER.end()
        journey = Journey(args, app, session, {"home": session.home, "files": session.files,
                                               "inbox": session.inbox, "aside": session.aside})
        for step in STEPS:
            if args.until and STEPS.index(step) > STEPS.index(getattr(Journey, args.until)):
                break
            RECORDER.begin(step.__name__)
            step(journey)
            RECORDER.end()
        outcome = "passed"
    except Exception:
        traceback.print_exc()
        if journey is not None:
            code = journey.app.process.poll()
            if code is not None:
                print(f"orvik had ended, with {code}")
            safe(lambda: dump_tree(journey.app, os.path.join(session.logs, "tree-at-failure.txt")))
        print("the virtual display answers" if display_works() else "the virtual display is gone")
        safe(lambda: RECORDER.screenshot("failure"))
    finally:
        session.stop()
        reports = session.sanitizer_reports()
        for report in reports:
            print(f"sanitizer report {report}:")
            with open(report, errors="replace") as f:
                print(f.read())
        if reports:
            outcome = "failed"
        total = round(time.monotonic() - started, 2)
        RECORDER.write({"outcome": outcome, "seconds": total})
        print(f"journey {outcome} in {total:.1f}s; screenshots in {RECORDER.shots}")
    return 0 if outcome == "passed" else 1


def outer(args):
    """A fresh home and runtime folder, then the journey again inside a virtual display
    and a private session bus."""
    out = os.path.abspath(args.out)
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    home = os.path.join(out, "home")
    runtime = os.path.join(out, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM",
                                "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER")}
    environment.update({
        INSIDE: "1", "HOME": home, "XDG_RUNTIME_DIR": runtime,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "LANG": "C.UTF-8", "LANGUAGE": "",
    })
    environment.pop("LC_ALL", None)
    # A display number of its own: other tests start virtual displays at the same time,
    # and two servers that pick the same free number at once make one of them fail.
    started = os.path.join(out, "started")
    for attempt in range(8):
        display = 100 + (os.getpid() * 7 + attempt * 131) % 800
        command = ["xvfb-run", "-n", str(display), "-e", os.path.join(out, f"xvfb-{display}.log"),
                   # -noreset: the server would otherwise reset whenever its last client
                   # leaves (a picture taken, say) and refuse the next one meanwhile.
                   "-s", "-screen 0 1400x1000x24 -nolisten tcp -noreset",
                   "dbus-run-session", "--", sys.executable, os.path.abspath(__file__)]
        code = subprocess.run(command + sys.argv[1:], env=environment,
                              stdin=subprocess.DEVNULL).returncode
        if code != NO_DISPLAY and (os.path.exists(started) or code == 0):
            return code
        print(f"the virtual display :{display} did not start; trying another", flush=True)
        if os.path.exists(started):
            os.remove(started)
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--fixture-writer", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--sanitized", action="store_true",
                        help="the binary is the sanitizer build: fail on any report")
    parser.add_argument("--relay-delay", type=float, default=0.3)
    parser.add_argument("--until", help="stop after this step (for working on the journey)")
    args = parser.parse_args()
    args.binary = os.path.abspath(args.binary)
    args.fixture_writer = os.path.abspath(args.fixture_writer)
    if os.environ.get(INSIDE) == "1":
        return inner(args)
    return outer(args)


STEPS = [Journey.onboarding, Journey.tags_on, Journey.add_files, Journey.template_picker,
         Journey.suggest_names,
         Journey.relay_errors, Journey.edit_name, Journey.rename_all, Journey.history,
         Journey.undo, Journey.language_nl, Journey.watch_folder, Journey.quit,
         Journey.after_quit]

if __name__ == "__main__":
    sys.exit(main())
