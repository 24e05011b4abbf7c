#!/usr/bin/env bash
# The planner's requests as whole processes, against a C++ hello world built
# here with the same compiler and flags, so that what is measured is what
# the command line adds to starting a program: loading its libraries,
# reading its options and answering. The goal is at most 1.5 times the hello
# world. Needs hyperfine (tools/install-missing.sh hyperfine).
#
#   bench/planner_process.sh [path/to/trunkwise-cli]
set -euo pipefail

cli=${1:-build/cli/trunkwise-cli}
[[ -x $cli ]] || { echo "no command line at $cli; build trunkwise-cli first" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/hello.cpp" <<'CPP'
#include <iostream>
int main() { std::cout << "hello world\n"; }
CPP
"${CXX:-c++}" -std=c++20 -O2 -o "$work/hello" "$work/hello.cpp"

export LC_ALL=C
hyperfine --warmup 20 --min-runs 200 -N \
    --export-json "$work/times.json" \
    -n hello "$work/hello" \
    -n lines "$cli lines --traffic 200 --blocking 0.01" \
    -n blocking "$cli blocking --traffic 9 --lines 14" \
    -n traffic "$cli traffic --lines 14 --blocking 0.05" \
    -n lines-most "$cli lines --traffic 9400 --blocking 0.000000001" \
    -n traffic-most "$cli traffic --lines 9800 --blocking 0.01"

python3 - "$work/times.json" <<'PY'
import json, sys
results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
hello = results.pop("hello")
print(f"\nhello world: {hello * 1e3:.2f} ms")
for name, mean in results.items():
    print(f"{name}: {mean * 1e3:.2f} ms, {mean / hello:.2f} x hello world")
PY
