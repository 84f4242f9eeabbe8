"""What the browser tests share: Debian's Chromium and chromedriver, found or the test skipped, and a
headless Chromium started the same way every time.

Run by the system's Python (Debian's python3-selenium). Selenium is given Debian's chromedriver
explicitly, so it never fetches one. Without the packages a test skips with one line (exit 77), unless
CI=true, where it fails instead.
"""
import os
import sys

SKIPPED = 77
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# Without the background flags Chromium reaches for the network at every start; a closed network
# refuses it over and over.
HEADLESS_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"]


def skip_or_fail(test, reason):
    """Ends the run: exit 77 (skipped) with one line, or a failure under CI=true."""
    if os.environ.get("CI") == "true":
        print(f"{test} FAILED: {reason} (CI=true)")
        sys.exit(1)
    print(f"{test} skipped: {reason}")
    sys.exit(SKIPPED)


def require_browser(test):
    """Skips (or fails under CI) unless python3-selenium, Chromium and chromedriver are installed."""
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip_or_fail(test, "python3-selenium is not installed (scripts/setup installs it)")
    if not (os.access(CHROMIUM, os.X_OK) and os.access(CHROMEDRIVER, os.X_OK)):
        skip_or_fail(test, "chromium or chromium-driver is not installed (scripts/setup installs them)")


def headless_chromium(profile, extra_flags=()):
    """A headless Chromium on a profile folder of its own, its console log kept for the test."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    for flag in HEADLESS_FLAGS + [f"--user-data-dir={profile}"] + list(extra_flags):
        options.add_argument(flag)
    # Chromium does not start as root with its sandbox; users' runs keep it.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.binary_location = CHROMIUM
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER), options=options)
