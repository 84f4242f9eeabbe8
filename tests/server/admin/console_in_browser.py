#!/usr/bin/python3
"""The publisher console in a real browser.

Starts korvel-server on a free loopback port with a temporary database, fills it by headless runs of
the game (two players: one plays levels, one taps developer panels that pay, store scores and redeem
codes), then opens every console page in headless Chromium through Selenium and checks what it shows
and that the browser logged no error. A redeem code made in the console is then redeemed by the game.

Run by the system's Python (Debian's python3-selenium), with Debian's chromedriver given explicitly so
Selenium never fetches one. Without the Chromium packages it skips with one line (exit 77), unless
CI=true, where it fails instead. With CONSOLE_SHOTS=DIR it saves each page at 1280x800 and 390x844.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from browser_support import headless_chromium, require_browser  # noqa: E402

PAGES = ["players", "archives", "leaderboards", "tracking", "orders", "codes", "realname", "requests"]
SHOT_SIZES = [(1280, 800), (390, 844)]
ADA = "console-ada-4101"
BO = "console-bo-7202"
CY = "console-cy-9303"
NEW_CODE = "CONSOLE-GIFT-27"
# A well-formed identity number (valid check character, a real birth day).
IDENTITY_NUMBER = "11010519491231002X"


require_browser("console browser test")
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


class Server:
    """korvel-server as a child process; its first line names the port."""

    def __init__(self, binary, source, folder, seed):
        self.log = open(os.path.join(folder, "server.log"), "w")
        self.process = subprocess.Popen(
            [binary, "--port", "0", "--db", os.path.join(folder, "korvel.db"), "--seed", seed,
             "--assets", os.path.join(source, "server", "assets")],
            stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.process.stdout.readline()
        self.port = int(line.strip().rstrip("/").rsplit(":", 1)[1])
        self.base = f"http://127.0.0.1:{self.port}/"

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=30)
        self.log.close()


def request(url, method="GET", body=None, headers=None):
    """(status, headers, body text) of one request, also for an error status."""
    data = body.encode() if isinstance(body, str) else body
    try:
        with urllib.request.urlopen(urllib.request.Request(url, data=data, method=method, headers=headers or {}),
                                    timeout=10) as answer:
            return answer.status, answer.headers, answer.read().decode()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, error.read().decode()


class Game:
    """Headless runs of the game binary pointed at the server through a deployment settings file."""

    def __init__(self, binary, source, folder, server):
        self.binary, self.source, self.folder, self.server = binary, source, folder, server

    def run(self, player, seconds, script=None, name=None):
        name = name or player
        with open(os.path.join(self.source, "config", "local.json"), encoding="utf-8") as f:
            settings = json.load(f)
        base = self.server.base
        settings["FrameworkConfig"].update({"BaseUrl": base, "DataUrl": base})
        settings["FerncrestBI"]["APIURL"] = base.rstrip("/")
        editor = settings["KVEditorConfig"]
        editor.update({"OpenId": player, "IsArchive": True, "IsOpenPayDefault": True,
                       "AvatarUrl": base + "images/avatar.png"})
        path = os.path.join(self.folder, name + "-settings.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(settings, f)
        events = os.path.join(self.folder, name + ".jsonl")
        arguments = [self.binary, "--headless", "--seconds", str(seconds), "--seed", "3",
                     "--save-dir", os.path.join(self.folder, player + "-save"),
                     "--data", os.path.join(self.source, "data"), "--events", events, "--config", path]
        arguments += ["--dev-panels", "--script", script] if script else ["--autoplay"]
        with open(os.path.join(self.folder, name + ".log"), "w") as log:
            subprocess.run(arguments, stdout=subprocess.DEVNULL, stderr=log, check=True, timeout=120)
        with open(events, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def script(self, name, taps):
        """A script of developer-panel taps, one every 0.6 s after the opening alert."""
        lines = [{"t": 1.2, "tap": "AlertCanvas/CW_PAlertOK/OkBtn"}]
        for i, tap in enumerate(taps):
            lines.append(dict(tap, t=round(2.0 + 0.6 * i, 1)))
        path = os.path.join(self.folder, name + ".jsonl.script")
        with open(path, "w", encoding="utf-8") as f:
            f.write("".join(json.dumps(line) + "\n" for line in lines))
        return path


def outcomes(events):
    """The last outcome of each developer-panel call, by "panel/call"."""
    return {e["panel"] + "/" + e["call"]: e["outcome"] for e in events if e.get("type") == "dev_call"}


def seed_file(source, folder):
    """The repository's seed with goods for the developer panel's payment (action id 1)."""
    with open(os.path.join(source, "server", "seed.json"), encoding="utf-8") as f:
        seed = json.load(f)
    seed["goods"].append({"actionId": 1, "name": "Test goods", "price": 1.0})
    path = os.path.join(folder, "seed.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(seed, f, ensure_ascii=False)
    return path


def browser(profile):
    driver = headless_chromium(profile)
    driver.set_window_size(*SHOT_SIZES[0])
    return driver


class Console:
    """The console's pages in the browser."""

    def __init__(self, driver, server, shots):
        self.driver, self.server, self.shots = driver, server, shots

    def open(self, page, query=""):
        self.driver.get(self.server.base + "console/#" + page + query)
        self.driver.refresh()  # a new hash alone would not reload the page
        self.wait_ready(page)

    def wait_ready(self, page):
        WebDriverWait(self.driver, 15).until(
            lambda d: d.execute_script("const m = document.getElementById('page');"
                                       "return m && m.dataset.page === arguments[0] && m.dataset.ready === 'yes';", page))

    def errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def status(self):
        return self.driver.find_element(By.ID, "status").text

    def cells(self, table):
        """The text of each row of a table, one list of cells per row."""
        return self.driver.execute_script(
            "return [...document.querySelectorAll(`table[data-table='${arguments[0]}'] tbody tr`)]"
            ".map(r => [...r.cells].map(c => c.innerText));", table)

    def full_ids(self, table):
        return self.driver.execute_script(
            "return [...document.querySelectorAll(`table[data-table='${arguments[0]}'] .masked`)]"
            ".map(s => s.dataset.full);", table)

    def shoot(self, page):
        if not self.shots:
            return
        for width, height in SHOT_SIZES:
            # The page's own viewport at that size (a phone's for the narrow one), not the window's.
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": width, "height": height, "deviceScaleFactor": 1,
                                         "mobile": width < 600})
            time.sleep(0.3)
            self.driver.save_screenshot(os.path.join(self.shots, f"{page}-{width}x{height}.png"))
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


class Failures:
    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if not condition:
            self.messages.append(message)
            print("FAILED: " + message)


def seed_server(game, failures):
    """Two players of the game: one plays levels twice (two archive versions), one taps panels."""
    game.run(ADA, 90, name=ADA + "-first")
    game.run(ADA, 90, name=ADA + "-second")
    taps = game.script("bo", [
        {"tap": "DialogCanvas/DevPanelList/Buttons/SDK"},
        {"tap": "DialogCanvas/DevSDK/Buttons/Pay"},
        {"tap": "DialogCanvas/DevSDK/Buttons/UserInfo"},
        {"tap": "DialogCanvas/DevSDK/Buttons/UserInfo"},
        {"tap": "DialogCanvas/DevSDK/CloseBtn"},
        {"tap": "DialogCanvas/DevPanelList/Buttons/Leaderboards"},
        {"tap": "DialogCanvas/DevLeaderboards/Buttons/Store"},
        {"tap": "DialogCanvas/DevLeaderboards/Buttons/StoreUser"},
        {"tap": "DialogCanvas/DevLeaderboards/CloseBtn"},
    ])
    made = outcomes(game.run(BO, 10, script=taps))
    failures.check(made.get("SDK/Pay") == "ok", f"the panel's payment did not go through: {made.get('SDK/Pay')}")
    failures.check(made.get("Leaderboards/Store") == "ok", "the panel's score was not stored")
    status, _, _ = request(game.server.base + "app/antiAddiction/authenticationCheck", "POST",
                           json.dumps({"idNum": IDENTITY_NUMBER, "realName": "Test Name"}),
                           {"Content-Type": "application/json", "openid": BO})
    failures.check(status == 200, f"the real-name check answered {status}")


def check_pages(console, failures):
    console.open("players")
    ids = console.full_ids("players")
    failures.check(ADA in ids and BO in ids, f"players page lists {ids}")
    shown = [row[0] for row in console.cells("players")]
    failures.check("\u2026" + ADA[-4:] in shown, f"open ids are not masked to their last four: {shown}")
    console.driver.find_element(By.CSS_SELECTOR, "table[data-table='players'] .masked").click()
    failures.check(console.cells("players")[0][0] in (ADA, BO), "a click does not reveal the open id")
    ada = next((row for row in console.cells("players") if row[0].endswith(ADA[-4:])), [])
    failures.check(len(ada) == 8 and ada[6] not in ("", "\u2013") and ada[7] not in ("", "\u2013"),
                   f"no level and money from the archive: {ada}")
    console.shoot("players")

    console.open("archives", "?player=" + ADA)
    versions = console.cells("versions")
    failures.check(len(versions) >= 2, f"archive versions: {versions}")
    failures.check(len(console.cells("diff")) >= 1, "no difference between the last two versions")
    keys = [row[0] for row in console.cells("content")]
    failures.check("save_record:Level Id" in keys, f"current content keys: {keys[:5]}")
    console.shoot("archives")

    console.open("leaderboards", "?player=" + BO)
    failures.check(BO in console.full_ids("board"), "the panel's score is not on its board")
    failures.check(len(console.cells("player-row")) >= 1, "no row of the chosen player")
    console.shoot("leaderboards")

    console.open("tracking")
    points = console.driver.execute_script(
        "const c = window.Chart && window.Chart.getChart(document.getElementById('per-minute'));"
        "return c ? c.data.datasets[0].data : null;")
    failures.check(points is not None and max(points) > 0, f"the chart has no non-zero point: {points}")
    failures.check(len(console.cells("events")) >= 1, "no tracking event listed")
    console.shoot("tracking")

    console.open("orders")
    orders = console.cells("orders")
    # The panel pays and reports the delivery, so its order ends delivered (or paid, when the report is late).
    failures.check(any(row[5].startswith(("paid", "delivered")) for row in orders), f"no paid order: {orders}")
    failures.check(BO in console.full_ids("orders"), "the order is not the panel player's")
    console.shoot("orders")

    console.open("realname")
    checks = console.cells("checks")
    failures.check(bool(checks) and checks[0][2] == "11**************2X", f"real-name checks: {checks}")
    failures.check(IDENTITY_NUMBER not in console.driver.page_source, "the whole identity number reached the page")
    console.shoot("realname")


def check_redeem(console, game, failures):
    """A code made in the console is redeemed by the game's SDK, and the console shows who used it."""
    console.open("codes")
    form = console.driver.find_element(By.ID, "new-code")
    for name, value in [("code", NEW_CODE), ("goodsName", "Gems"), ("goodsNum", "25"), ("usesAllowed", "1")]:
        field = form.find_element(By.NAME, name)
        field.clear()
        field.send_keys(value)
    form.find_element(By.TAG_NAME, "button").click()
    WebDriverWait(console.driver, 10).until(lambda d: NEW_CODE in [row[0] for row in console.cells("codes")])
    taps = game.script("cy", [
        {"tap": "DialogCanvas/DevPanelList/Buttons/Redeem"},
        {"input": "DialogCanvas/DevRedeem/Buttons/Code", "text": NEW_CODE},
        {"tap": "DialogCanvas/DevRedeem/Buttons/Redeem"},
        {"tap": "DialogCanvas/DevRedeem/CloseBtn"},
    ])
    made = outcomes(game.run(CY, 6, script=taps))
    failures.check(made.get("Redeem/Redeem") == "ok", f"the game could not redeem the console's code: {made}")
    console.open("codes")
    row = next((r for r in console.cells("codes") if r[0] == NEW_CODE), [])
    failures.check(len(row) == 7 and CY[-4:] in row[6], f"the console does not show who used the code: {row}")
    # Its one use is taken: the next player is refused.
    _, _, body = request(game.server.base + f"kv/redeem/updateStatus?code={NEW_CODE}&openId={BO}")
    failures.check(json.loads(body)["code"] == 410, f"a used-up code answered {body}")
    console.shoot("codes")


def check_live_requests(console, server, failures):
    console.open("requests")
    request(server.base + "tool/time?probe=secret-value")
    WebDriverWait(console.driver, 10).until(
        lambda d: any(row[2] == "/tool/time?probe" for row in console.cells("requests")))
    failures.check("secret-value" not in console.driver.page_source, "a query value reached the request log")
    console.shoot("requests")


def check_refusals(server, failures):
    base = server.base
    status, _, _ = request(base + "admin/api/players", headers={"Host": "console.example:80"})
    failures.check(status == 401, f"a foreign Host name got {status}")
    status, headers, _ = request(base + "admin/api/redeem-codes", "OPTIONS",
                                 headers={"Origin": "http://elsewhere.example", "Access-Control-Request-Method": "POST"})
    failures.check(status == 403 and "Access-Control-Allow-Origin" not in headers, f"a preflight got {status}")
    status, _, _ = request(base + "admin/api/redeem-codes", "POST", json.dumps({"code": "NOHEADER01"}),
                           {"Content-Type": "application/json"})
    failures.check(status == 403, f"a code made without the console's header got {status}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    shots = os.environ.get("CONSOLE_SHOTS", "")
    if shots:
        os.makedirs(shots, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="console-browser-")
    failures = Failures()
    server = Server(args.server, args.source, folder, seed_file(args.source, folder))
    driver = None
    try:
        game = Game(args.game, args.source, folder, server)
        seed_server(game, failures)
        driver = browser(os.path.join(folder, "profile"))
        console = Console(driver, server, shots)
        check_pages(console, failures)
        check_redeem(console, game, failures)
        check_live_requests(console, server, failures)
        check_refusals(server, failures)
        errors = console.errors()
        failures.check(not errors, f"the browser logged errors: {errors}")
        failures.check(not console.status(), f"a page reported: {console.status()}")
    finally:
        if driver:
            driver.quit()
        server.stop()
        if failures.messages:
            print(f"kept for a look: {folder}")
        else:
            shutil.rmtree(folder, ignore_errors=True)
    print("console browser test: " + ("FAILED" if failures.messages else "passed"))
    return 1 if failures.messages else 0


if __name__ == "__main__":
    sys.exit(main())
