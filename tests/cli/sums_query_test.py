#!/usr/bin/env python3
"""The README's SQL query makes quarter-hour sums that busy-hour reads.

The query runs on SQLite over a table of seizures made by hand (a call
across quarter hours, one across midnight, one on a quarter hour's start,
a blocked bid, a call of no seconds, overlapping calls); busy-hour then reads
its output and, apart, the same seizures as a csv log, and both reports give
the same period and loads, to the digit.

    sums_query_test.py CLI_DIR README
"""

import json
import os
import re
import sqlite3
import subprocess
import sys
import tempfile

SEIZURES = [
    # start, duration, blocked
    ("2024-03-04 09:10:00", 1800, 0),
    ("2024-03-04 09:20:00", 0, 1),
    ("2024-03-04 09:15:00", 900, 0),
    ("2024-03-04 09:20:00", 0, 0),
    ("2024-03-04 23:50:00", 1200, 0),
    ("2024-03-05 10:59:59", 3601, 0),
    ("2024-03-05 11:00:00", 60, 1),
]


def query(readme):
    with open(readme, encoding="utf-8") as file:
        found = re.findall(r"^```sql\n(.*?)^```", file.read(), re.S | re.M)
    if len(found) != 1:
        sys.exit(f"FAIL: the README has {len(found)} SQL blocks, not one")
    return found[0]


def busy_hour(cli_dir, path):
    run = subprocess.run([os.path.join(cli_dir, "trunkwise-cli"), "busy-hour", path, "--json",
                          "--retry", "0.4"],
                         env=dict(os.environ, LC_ALL="C"), stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True,
                         check=False)
    if run.returncode != 0:
        sys.exit(f"FAIL: busy-hour {path} ended with {run.returncode}")
    return json.loads(run.stdout)


def main():
    cli_dir, readme = sys.argv[1:3]
    database = sqlite3.connect(":memory:")
    database.execute("CREATE TABLE seizures (start INTEGER, duration INTEGER, blocked INTEGER)")
    database.executemany(
        "INSERT INTO seizures VALUES (CAST(strftime('%s', ?) AS INTEGER), ?, ?)", SEIZURES)
    cursor = database.execute(query(readme))
    header = [column[0] for column in cursor.description]
    with tempfile.TemporaryDirectory() as folder:
        sums = os.path.join(folder, "sums.csv")
        with open(sums, "w", encoding="utf-8") as file:
            file.write(",".join(header) + "\n")
            for row in cursor:
                file.write(",".join(str(value) for value in row) + "\n")
        log = os.path.join(folder, "log.csv")
        with open(log, "w", encoding="utf-8") as file:
            file.write("start,duration,blocked\n")
            for start, duration, blocked in SEIZURES:
                file.write(f"{start},{duration},{blocked}\n")
        from_sums = busy_hour(cli_dir, sums)
        from_log = busy_hour(cli_dir, log)
    if from_sums["format"] != "quarter-hours":
        sys.exit(f"FAIL: the query's output reads as {from_sums['format']}")
    for key in ("period", "loads"):
        if from_sums[key] != from_log[key]:
            sys.exit(f"FAIL: {key} from the sums\n{from_sums[key]}\nfrom the log\n{from_log[key]}")
    print("PASS: the README's query sums the seizures as busy-hour does")


if __name__ == "__main__":
    main()
