#!/usr/bin/python3
"""Serves the browser build of the game beside korvel-server on this machine.

The page is served from its own free loopback port by a small static server; korvel-server runs on
another free port with a temporary (or given) database and lets the page's origin through (its
--web-origin). The deployment settings the page reads, "settings.json", are config/local.json with the
server's address, served from memory. Run by scripts/web; the browser tests use WebSite directly.
"""
import argparse
import functools
import http.server
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Handler(http.server.SimpleHTTPRequestHandler):
    """The build's files, and the settings from memory; nothing is cached, so a new build shows at once."""

    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm",
                                                                                 ".data": "application/octet-stream"})

    def __init__(self, *args, settings, **kwargs):
        self.settings = settings
        super().__init__(*args, **kwargs)

    def do_GET(self):
        if self.path.split("?", 1)[0] == "/settings.json":
            body = self.settings().encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class WebSite:
    """The page's static server and korvel-server, started together and stopped together."""

    def __init__(self, site, server_binary, source, folder, db=None):
        self.site, self.server_binary, self.source, self.folder = site, server_binary, source, folder
        self.db = db or os.path.join(folder, "korvel.db")
        self.overrides = {}
        self.server = None
        self.httpd = None

    def start(self):
        page_port = free_port()
        self.origin = f"http://127.0.0.1:{page_port}"
        self.server_log = open(os.path.join(self.folder, "server.log"), "w")
        self.server = subprocess.Popen(
            [self.server_binary, "--port", "0", "--db", self.db, "--seed", os.path.join(self.source, "server", "seed.json"),
             "--assets", os.path.join(self.source, "server", "assets"), "--web-origin", self.origin],
            stdout=subprocess.PIPE, stderr=self.server_log, text=True)
        line = self.server.stdout.readline()
        if not line.startswith("listening on "):
            raise RuntimeError("korvel-server did not start (see " + self.server_log.name + ")")
        self.server_base = line.split(" ", 2)[2].strip()
        handler = functools.partial(Handler, directory=self.site, settings=self.settings)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", page_port), handler)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def settings(self):
        with open(os.path.join(self.source, "config", "local.json"), encoding="utf-8") as f:
            settings = json.load(f)
        base = self.server_base
        settings["FrameworkConfig"].update({"BaseUrl": base, "DataUrl": base})
        settings["FerncrestBI"]["APIURL"] = base.rstrip("/")
        settings["KVEditorConfig"]["AvatarUrl"] = base + "images/avatar.png"
        for section, members in self.overrides.items():
            settings.setdefault(section, {}).update(members)
        return json.dumps(settings)

    def page(self, query=""):
        return self.origin + "/index.html" + query

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
        if self.server:
            self.server.send_signal(signal.SIGTERM)
            self.server.wait(timeout=30)
            self.server_log.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the web build's folder (build/web/app)")
    parser.add_argument("--server", required=True, help="the korvel-server binary")
    parser.add_argument("--source", required=True, help="the repository")
    parser.add_argument("--db", help="korvel-server's database (default: a temporary one)")
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="sinkhaven-web-") as folder:
        site = WebSite(arguments.site, arguments.server, arguments.source, folder, arguments.db).start()
        print(f"Sinkhaven in the browser: {site.page()}", flush=True)
        print(f"korvel-server: {site.server_base} (console at {site.server_base}console/)", flush=True)
        try:
            signal.sigwait({signal.SIGINT, signal.SIGTERM})
        finally:
            site.stop()


if __name__ == "__main__":
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT, signal.SIGTERM})
    sys.exit(main())
