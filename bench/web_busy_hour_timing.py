#!/usr/bin/env python3
"""Times the page's busy hour in headless Chromium: a large call log read
through the section's file chooser, from the choice until the answer and
its heat map are on the page, and the longest task the page's main thread
ran meanwhile (PerformanceObserver's 'longtask' entries, over 50 ms).

Usage: web_busy_hour_timing.py PATH/TO/build-web/web PATH/TO/write_asterisk_log [ROWS]

Two logs, written to a temporary folder and deleted after: ROWS (10^6 unless
given) Asterisk rows from the command line benchmark's generator, 32,000
calls a day, about a month; and a csv log of as many rows spread over 196
days, for the heat map's largest picture. Each is read three times, in a
fresh load of the page.
"""

import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

# Every long task from the start, and the time the reading began.
WATCH = """
    window.longTasks = [];
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longTasks.push(entry.duration);
    }).observe({type: 'longtask', buffered: false});
    document.getElementById('busyFiles').addEventListener('change', () => {
        window.readStart = performance.now();
    }, {capture: true});
"""

# The answer and the heat map are drawn in the task that ends the reading.
DONE = """
    const section = document.getElementById('busyHourSection');
    const said = document.getElementById('busyOutcome').textContent;
    if (section.dataset.reading !== undefined || said === '' || said.startsWith('Reading'))
        return null;
    return [performance.now() - window.readStart, said, window.longTasks,
            Number(document.documentElement.dataset.busyReadMs),
            document.querySelectorAll('#busyLoads tbody tr').length];
"""


def write_days(path, rows, days):
    """A csv log of rows calls spread evenly over days, mostly in office
    hours."""
    generator = random.Random(20240304)
    per_day = -(-rows // days)
    first = 19786 * 86400
    with open(path, "w", encoding="ascii") as log:
        log.write("start,duration\n")
        for day in range(days):
            starts = sorted(first + day * 86400 + (8 * 3600 + int(generator.random() * 36000)
                                                   if generator.random() < 0.8
                                                   else int(generator.random() * 86400))
                            for _ in range(per_day))
            log.write("".join("%s,%d\n" % (time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(start)),
                                            int(generator.expovariate(1 / 180)))
                              for start in starts))


def time_reading(driver, page, log):
    driver.get("file://" + page)
    WebDriverWait(driver, 10).until(
        lambda d: d.execute_script("return document.documentElement.dataset.readyMs"))
    driver.execute_script(WATCH)
    driver.find_element("id", "busyFiles").send_keys(log)
    took, said, tasks, read_ms, loads = WebDriverWait(driver, 120, poll_frequency=0.2).until(
        lambda d: d.execute_script(DONE))
    if loads != 4 or not said.startswith("Read "):
        sys.exit("%s: %r" % (log, said))
    # The heat map draws its first canvases with the answer and the rest in
    # tasks of their own after it: their long tasks count too.
    time.sleep(3)
    tasks = driver.execute_script("return window.longTasks")
    return took, read_ms, max(tasks, default=0), len(tasks)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    page = os.path.join(os.path.abspath(sys.argv[1]), "index.html")
    writer = os.path.abspath(sys.argv[2])
    rows = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
    folder = tempfile.mkdtemp(prefix="trunkwise-busy-hour-timing-")
    options = webdriver.ChromeOptions()
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--window-size=1100,900"):
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + os.path.join(folder, "profile"))
    driver = None
    try:
        month = os.path.join(folder, "Master.csv")
        with open(month, "wb") as log:
            subprocess.run([writer, str(rows)], stdout=log, check=True)
        days = os.path.join(folder, "days.csv")
        write_days(days, rows, 196)
        driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"),
                                  options=options)
        for name, log in (("month-long Asterisk log", month), ("196-day csv log", days)):
            runs = [time_reading(driver, page, log) for _ in range(3)]
            print("%s, %d rows, %.0f MB: answer on the page after median %.2f s (largest %.2f s;"
                  " by the section's own clock %.2f s); longest main-thread task %.0f ms, %d tasks over"
                  " 50 ms"
                  % (name, rows, os.path.getsize(log) / 1e6,
                     statistics.median(run[0] for run in runs) / 1000,
                     max(run[0] for run in runs) / 1000,
                     statistics.median(run[1] for run in runs) / 1000,
                     max(run[2] for run in runs), max(run[3] for run in runs)))
    finally:
        if driver:
            driver.quit()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
