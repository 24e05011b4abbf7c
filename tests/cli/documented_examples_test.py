#!/usr/bin/env python3
"""The README's and the manual's examples print what they show.

Each "$ " line of the README's console blocks and of the manual's EXAMPLES
runs in bash with the built trunkwise-cli first in PATH and LC_ALL=C unless
the line sets another locale; what it writes, stdout and stderr in the order
written, must be the lines below it, up to the next "$ ". The manual wraps
long lines by hand, so its text is compared word by word.

    documented_examples_test.py CLI_DIR README MANUAL
"""

import os
import re
import subprocess
import sys


def examples(lines):
    """(command, shown) pairs from lines that hold "$ command" and its output."""
    found = []
    for line in lines:
        if line.startswith("$ "):
            found.append((line[2:].strip(), []))
        elif found:
            found[-1][1].append(line.rstrip(" "))
    return [(command, "".join(shown)) for command, shown in found]


def readme_examples(text):
    found = []
    for block in re.findall(r"^( *)```console\n(.*?)^\1```", text, re.S | re.M):
        indent = len(block[0])
        found += examples(line[indent:] for line in block[1].splitlines(keepends=True))
    return found


def manual_examples(text):
    section = text.split("\n.SH EXAMPLES\n", 1)[1].split("\n.SH ", 1)[0]
    body = re.search(r"^\.nf\n(.*?)^\.fi$", section, re.S | re.M).group(1)
    return examples(body.replace("\\-", "-").splitlines(keepends=True))


def printed(command, cli_dir):
    environment = dict(os.environ, PATH=cli_dir + os.pathsep + os.environ["PATH"], LC_ALL="C")
    run = subprocess.run(["bash", "-c", "{ " + command + "\n} 2>&1"], env=environment,
                         stdout=subprocess.PIPE, text=True, check=False)
    return run.stdout


def main():
    cli_dir, readme, manual = sys.argv[1:4]
    with open(readme, encoding="utf-8") as file:
        readme_runs = readme_examples(file.read())
    with open(manual, encoding="utf-8") as file:
        manual_runs = manual_examples(file.read())
    failures = 0
    for name, runs, same in (("README", readme_runs, lambda a, b: a == b),
                             ("manual", manual_runs, lambda a, b: a.split() == b.split())):
        if not runs:
            print(f"FAIL: the {name} shows no example")
            failures += 1
        for command, shown in runs:
            got = printed(command, cli_dir)
            if not same(got, shown):
                print(f"FAIL: {name}: $ {command}\n--- shown\n{shown}--- printed\n{got}", end="")
                failures += 1
    if failures:
        sys.exit(1)
    print(f"PASS: {len(readme_runs)} README and {len(manual_runs)} manual examples print "
          "what they show")


if __name__ == "__main__":
    main()
