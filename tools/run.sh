#!/usr/bin/env bash
# Installs what is missing, builds the window program alone (not the tests
# or the benchmarks) and starts it. Without a display, run it as:
# xvfb-run tools/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target trunkwise
exec build/app/trunkwise
