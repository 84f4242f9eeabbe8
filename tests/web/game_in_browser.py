#!/usr/bin/python3
"""The browser build of the game, played in headless Chromium against korvel-server.

Serves build/web/app beside a korvel-server started on a free loopback port with a temporary database
(tools/web/serve_web.py, the server of scripts/web), then, in headless Chromium through Selenium:
- an autoplayed minute (seed 7) whose event log, printed to the browser console as JSON lines, shows a
  level loaded, props eaten and a level won, and whose canvas is a picture, not a blank, at 720x1280
  and at 1280x720;
- a reload that finds the level and the save again, from IndexedDB; with the cloud archive on, a second
  browser profile (a new install of the same player) gets them back from korvel-server;
- a tap on the main menu's store button, by its place on the canvas, that opens the store.

Run by the system's Python (Debian's python3-selenium), with Debian's chromedriver given explicitly.
Without emscripten (no web build) or without Chromium it skips with one line (exit 77), unless CI=true,
where it fails instead. With WEB_SHOTS=DIR it keeps the canvas pictures there.
"""
import argparse
import json
import os
import shutil
import struct
import sys
import tempfile
import time
import zlib

SIZES = [(720, 1280), (1280, 720)]
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tools", "web"))
sys.path.insert(0, os.path.join(SOURCE, "tests"))
from browser_support import headless_chromium, require_browser, skip_or_fail  # noqa: E402


TEST = "web game browser test"
require_browser(TEST)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

from serve_web import WebSite  # noqa: E402


def png_pixels(data):
    """(width, height, rows of RGB(A) bytes) of an 8-bit, non-interlaced PNG, as Chromium writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "an 8-bit RGB or RGBA picture"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def colours(data):
    """The distinct colours of a picture, sampled on a grid, coarsened to 32 levels a channel."""
    width, height, channels, rows = png_pixels(data)
    seen = set()
    for y in range(0, height, 8):
        for x in range(0, width, 8):
            pixel = rows[y][x * channels:x * channels + 3]
            seen.add(tuple(c >> 3 for c in pixel))
    return seen


class Page:
    """One browser profile showing the game at one size."""

    def __init__(self, profile, size):
        self.driver = headless_chromium(profile, ["--use-gl=swiftshader", "--enable-unsafe-swiftshader",
                                                  "--autoplay-policy=no-user-gesture-required"])
        self.resize(size)

    def resize(self, size):
        width, height = size
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < height})

    def open(self, url):
        self.driver.get(url)
        self.console = []

    def lines(self):
        return self.driver.execute_script("return window.sinkhavenLines || []")

    def events(self):
        return [json.loads(line) for line in self.lines() if line.startswith("{")]

    def wait(self, test, seconds, what):
        try:
            WebDriverWait(self.driver, seconds, poll_frequency=0.25).until(lambda d: test())
        except Exception:
            tail = "\n".join(self.lines()[-15:])
            logs = "\n".join(e["message"][:300] for e in self.driver.get_log("browser")[-30:])
            raise AssertionError(f"{what} did not happen within {seconds} s\n{tail}\n{logs}")

    def count(self, kind):
        return sum(1 for e in self.events() if e.get("type") == kind)

    def ui_point(self, path):
        text = self.driver.execute_script("return Module.ccall('sinkhaven_ui_point', 'string', ['string'], [arguments[0]])",
                                          path)
        return tuple(float(v) for v in text.split(",")) if text else None

    def tap(self, path):
        """A mouse press and release on the control's place on the canvas, as a player's would be."""
        point = self.ui_point(path)
        assert point, f"{path} is not shown"
        canvas = self.driver.find_element(By.ID, "canvas")
        size = canvas.size
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, int(point[0] - size["width"] / 2), int(point[1] - size["height"] / 2)).click().perform()

    def saves(self):
        """The save folder's files (name to text), as the game sees them."""
        return self.driver.execute_script(
            "const out = {}; for (const name of FS.readdir('/save')) { if (name[0] === '.') continue;"
            " const path = '/save/' + name; if (FS.isFile(FS.stat(path).mode)) out[name] = FS.readFile(path, {encoding: 'utf8'}); }"
            " return out;")

    def canvas_png(self):
        return self.driver.find_element(By.ID, "canvas").screenshot_as_png

    def errors(self):
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE" and "favicon" not in e["message"]]

    def quit(self):
        self.driver.quit()


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def autoplayed_minute(site, profile, shots):
    """The minute of seed 7 at each shape: events, a picture, and the first frame's time."""
    figures = {}
    for size in SIZES:
        page = Page(os.path.join(profile, f"{size[0]}x{size[1]}"), size)
        try:
            page.open(site.page("?autoplay=1&seconds=60&seed=7"))
            page.wait(lambda: any('"web":"ended"' in line for line in page.lines()), 240, "the autoplayed minute")
            events = page.events()
            kinds = [e.get("type") for e in events]
            check("level_loaded" in kinds, "no level was loaded")
            check(kinds.count("prop_eaten") >= 5, f"only {kinds.count('prop_eaten')} props were eaten")
            check("won" in kinds or "level_complete" in kinds, "no level was won in a minute")
            picture = page.canvas_png()
            check(len(colours(picture)) >= 12, f"the canvas is blank at {size}")
            if shots:
                with open(os.path.join(shots, f"web-{size[0]}x{size[1]}.png"), "wb") as f:
                    f.write(picture)
            stats = next(e for e in events if e.get("web") == "stats")
            first = next(e for e in events if e.get("web") == "first_frame")
            figures[size] = (first["ms"], stats["steps"], stats["frames"])
            errors = [e for e in page.errors() if "settings.json" not in e]
            check(not errors, f"the browser logged errors: {errors}")
            if size == SIZES[0]:
                page.wait(lambda: page.driver.execute_script("return Module.savesWritten") > 0, 20, "the saves' write")
                saved = restored_after_reload(page, site, events)
                restored_from_archive(os.path.join(profile, "second-install"), site, saved)
        finally:
            page.quit()
    return figures


def restored_from_archive(profile, site, saved):
    """A fresh profile of the same player: the level and the progress come back from korvel-server."""
    page = Page(profile, SIZES[0])
    try:
        page.open(site.page())
        page.wait(lambda: any(e.get("type") == "level_loaded" for e in page.events()), 60, "the second install's level")
        loaded = next(e for e in page.events() if e.get("type") == "level_loaded")
        played = json.loads(saved["save.json"])["saves"]
        page.wait(lambda: "save.json" in page.saves(), 20, "the second install's save")
        restored = json.loads(page.saves()["save.json"])["saves"]
        check(loaded["level"] == played["Level Id"]["value"],
              f"the second install opened level {loaded['level']}, the archive holds {played['Level Id']['value']}")
        for record in ("Level Id", "Currency: Gems"):
            check(restored.get(record) == played.get(record), f"{record} did not come back from the archive")
    finally:
        page.quit()


def restored_after_reload(page, site, events):
    """A reload restores the save folder from IndexedDB: the same files, and the level the run reached."""
    before = page.saves()
    check(before, "the run left no save")
    reached = max(e["level"] for e in events if e.get("type") == "level_loaded")
    page.open(site.page())
    page.wait(lambda: any(e.get("type") == "level_loaded" for e in page.events()), 60, "the reloaded level")
    loaded = next(e for e in page.events() if e.get("type") == "level_loaded")
    check(loaded["level"] == reached, f"the reload opened level {loaded['level']}, the run had reached {reached}")
    after = page.saves()
    for name, text in before.items():
        check(after.get(name) == text or name.startswith("preferences"), f"{name} did not come back from IndexedDB")
    money = json.loads(before["preferences.json"]) if "preferences.json" in before else {}
    restored = json.loads(after.get("preferences.json", "{}"))
    for key, value in money.items():
        if "oney" in key or "oin" in key:
            check(restored.get(key) == value, f"{key} came back as {restored.get(key)}, was {value}")
    store_tap(page)
    return before


def store_tap(page):
    """A tap on the main menu's store button opens the store. The start's advertisement alerts come over
    the menu when they will (a player taps them away first), so the tap is tried again when one did."""
    menu_store = "Canvas/MainMenu/StoreButton"
    alert_ok = "AlertCanvas/CW_PAlertOK/OkBtn"  # the box of the game's portrait reference, at every shape
    page.wait(lambda: page.ui_point(menu_store) or page.ui_point(alert_ok), 30, "the main menu")
    check(page.ui_point("Canvas/Store") is None, "the store is open before the tap")
    for _ in range(4):
        while page.ui_point(alert_ok):
            # Counted by the log: the next alert may open at once in the same place.
            closed = page.count("alert_closed")
            page.tap(alert_ok)
            page.wait(lambda: page.count("alert_closed") > closed, 10, "the alert's closing")
        page.tap(menu_store)
        try:
            page.wait(lambda: page.ui_point("Canvas/Store") is not None, 3, "the store's opening after the tap")
            return
        except AssertionError:
            check(page.ui_point(alert_ok), "the tap on the store button did not open the store")
    raise AssertionError("alerts kept covering the store button")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default=os.path.join(SOURCE, "build", "web", "app"))
    parser.add_argument("--server", default=os.path.join(SOURCE, "build", "debug", "server", "korvel-server"))
    arguments = parser.parse_args()
    if not shutil.which("emcc"):
        skip_or_fail(TEST, "emscripten is not installed (scripts/setup installs it)")
    if not os.path.exists(os.path.join(arguments.site, "sinkhaven.js")):
        skip_or_fail(TEST, f"no web build in {arguments.site} (scripts/web --build makes it)")
    shots = os.environ.get("WEB_SHOTS")
    if shots:
        os.makedirs(shots, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="sinkhaven-web-test-") as folder:
        site = WebSite(arguments.site, arguments.server, SOURCE, folder)
        # One player on every profile, the cloud archive on and uploading every 10 s of play.
        site.overrides = {"KVEditorConfig": {"OpenId": "web-player-7", "IsArchive": True},
                          "SDKConfig": {"ArchivesMaxTime": 10}}
        site.start()
        try:
            figures = autoplayed_minute(site, os.path.join(folder, "profiles"), shots)
        finally:
            site.stop()
    for (width, height), (first, steps, frames) in figures.items():
        print(f"web {width}x{height}: first frame {first} ms after navigation, {steps} steps in {frames} animation frames")
    print("web game browser test: 3 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
