#!/usr/bin/env python3
"""Times the web page in headless Chromium and sizes its folder.

Usage: web_page_timing.py [PATH/TO/build-web/web] [LOADS]

For each of LOADS fresh loads from the file system it takes the time from the
start of navigation until the fields take input, the part of it after the
page's load event (the core starting and the first sight shown), and the time
of the worst request (traffic unknown, 180 lines, blocking 0.999) from the
Calc press until the answer is in its field: the first after the load, and
the median of 20 more. Then the chart: a typical answer (9 erlangs at 0.05)
and the longest curve (180 lines) from the Calc press until the answer, its
check figures and its chart are all on the page, and of that the page's
drawing of the figures and the chart alone (the core computes them within
the press's one call). These are the window's mode; the planner's, the
page's default, is timed the same way for its typical answer and its
largest ones (nearly 10000 lines), from the Calc press until the answer, its
sentence, its figures and its chart are on the page, and with callers who
retry for the largest of those too. Prints the median and the largest of
each, and the size of the folder.
"""

import os
import statistics
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

# One request, pressed and answered inside the page, so that no WebDriver
# round trip counts.
WORST_REQUEST = """
    const set = (id, text) => {
        const field = document.getElementById(id);
        field.value = text;
        field.dispatchEvent(new Event('input'));
    };
    document.getElementById('radioErlang').dispatchEvent(
        new PointerEvent('pointerdown', {button: 0, bubbles: true}));
    set('txtLines', '180');
    set('txtBlocking', '0.999');
    const press = () => {
        const start = performance.now();
        document.getElementById('btnCalc').click();
        return performance.now() - start;
    };
    const first = press();
    const again = Array.from({length: 20}, press).sort((a, b) => a - b);
    return [first, again[10], document.getElementById('txtErlang').value];
"""


# A request whose answer brings its figures and chart, pressed inside the
# page; the chart is drawn before the press returns.
CHART_REQUEST = """
    const [radio, first, firstText, second, secondText] = arguments;
    const set = (id, text) => {
        const field = document.getElementById(id);
        field.value = text;
        field.dispatchEvent(new Event('input'));
    };
    document.getElementById(radio).dispatchEvent(
        new PointerEvent('pointerdown', {button: 0, bubbles: true}));
    set(first, firstText);
    set(second, secondText);
    const start = performance.now();
    document.getElementById('btnCalc').click();
    document.getElementById('chart').getBBox();
    const took = performance.now() - start;
    return [took, Number(document.documentElement.dataset.chartMs),
            document.querySelectorAll('#chartTable tbody tr').length];
"""


# The same in the planner's mode, which takes its unknown from a click, with
# its fields' texts by id.
PLANNER_REQUEST = """
    const [radio, texts] = arguments;
    const set = (id, text) => {
        const field = document.getElementById(id);
        field.value = text;
        field.dispatchEvent(new Event('input'));
    };
    document.getElementById(radio).click();
    for (const [id, text] of Object.entries(texts)) set(id, text);
    const start = performance.now();
    document.getElementById('btnCalc').click();
    document.getElementById('chart').getBBox();
    const took = performance.now() - start;
    return [took, document.getElementById('calcAnswer').textContent,
            document.querySelectorAll('#chartTable tbody tr').length];
"""

PLANNER_REQUESTS = (
    ("typical lines", ("radioLines", {"txtErlang": "9", "txtBlocking": "0.05", "txtRetry": ""})),
    ("traffic on 9800 lines",
     ("radioErlang", {"txtLines": "9800", "txtBlocking": "0.01", "txtRetry": ""})),
    ("blocking on 10000 lines",
     ("radioBlocking", {"txtErlang": "9900", "txtLines": "10000", "txtRetry": ""})),
    # With callers who retry, each of the chart's points is solved on its own.
    ("lines for 9000 erlangs, every blocked caller retrying",
     ("radioLines", {"txtErlang": "9000", "txtBlocking": "0.01", "txtRetry": "1"})),
    ("blocking on 10000 lines, half retrying",
     ("radioBlocking", {"txtErlang": "9800", "txtLines": "10000", "txtRetry": "0.5"})),
)


def folder_size(folder):
    return sum(os.path.getsize(os.path.join(folder, name)) for name in os.listdir(folder))


def main():
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web/web")
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    options = webdriver.ChromeOptions()
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run"):
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + tempfile.mkdtemp(prefix="trunkwise-timing-"))
    driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"),
                              options=options)
    ready, after_load, worst, repeated = [], [], [], []
    charts = {"typical": ([], []), "longest": ([], [])}
    try:
        for _ in range(loads):
            driver.get("file://" + os.path.join(folder, "index.html") + "?mode=window")
            ready.append(float(WebDriverWait(driver, 10).until(
                lambda d: d.execute_script("return document.documentElement.dataset.readyMs"))))
            after_load.append(ready[-1] - driver.execute_script(
                "return performance.getEntriesByType('navigation')[0].loadEventStart"))
            took, again, answer = driver.execute_script(WORST_REQUEST)
            if answer != "179998.950":
                sys.exit("The worst request answered %r" % answer)
            worst.append(took)
            repeated.append(again)
            for name, request, rows in (
                    ("typical", ("radioLines", "txtErlang", "9", "txtBlocking", "0.05"), 21),
                    ("longest", ("radioBlocking", "txtErlang", "180", "txtLines", "180"), 270)):
                whole, chart, drawn = driver.execute_script(CHART_REQUEST, *request)
                if drawn != rows:
                    sys.exit("The %s chart has %r rows" % (name, drawn))
                charts[name][0].append(whole)
                charts[name][1].append(chart)
        planner = {name: [] for name, _ in PLANNER_REQUESTS}
        for _ in range(loads):
            driver.get("file://" + os.path.join(folder, "index.html") + "?mode=planner")
            WebDriverWait(driver, 10).until(
                lambda d: d.execute_script("return document.documentElement.dataset.readyMs"))
            for name, request in PLANNER_REQUESTS:
                took, sentence, drawn = driver.execute_script(PLANNER_REQUEST, *request)
                if not sentence or not 0 < drawn <= 500:
                    sys.exit("The planner's %s answered %r with %r points" % (name, sentence, drawn))
                planner[name].append(took)
    finally:
        driver.quit()
    print("each load, usable / worst request:", ", ".join("%.0f/%.2f" % p for p in zip(ready, worst)))
    print("fields usable after navigation start: median %.1f ms, largest %.1f ms"
          % (statistics.median(ready), max(ready)))
    print("of which after the load event: median %.1f ms, largest %.1f ms"
          % (statistics.median(after_load), max(after_load)))
    print("worst request (180 lines, 0.999), first after load: median %.2f ms, largest %.2f ms"
          % (statistics.median(worst), max(worst)))
    print("worst request, repeated: median %.2f ms, largest %.2f ms"
          % (statistics.median(repeated), max(repeated)))
    for name, (whole, chart) in charts.items():
        print("%s answer with figures and chart: median %.2f ms, largest %.2f ms;"
              " figures and chart alone: median %.2f ms, largest %.2f ms"
              % (name, statistics.median(whole), max(whole),
                 statistics.median(chart), max(chart)))
    for name, took in planner.items():
        print("planner's %s with sentence, figures and chart: median %.2f ms, largest %.2f ms"
              % (name, statistics.median(took), max(took)))
    print("folder %s: %d bytes" % (folder, folder_size(folder)))


if __name__ == "__main__":
    main()
