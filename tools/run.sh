#!/usr/bin/env bash
# Installs what building and starting the window needs and is missing, builds
# the window program alone (not the tests or the benchmarks) and starts it.
# Without a display, run it as: xvfb-run tools/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh --window
# The tests, the benchmarks and the web page that the window's package
# carries need what only tools/test.sh installs, so they are left out here;
# tools/test.sh turns them on again.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release \
    -DTRUNKWISE_BUILD_TESTS=OFF -DTRUNKWISE_BUILD_BENCHMARKS=OFF -DTRUNKWISE_WEB_PAGE=OFF
cmake --build build -j"$(nproc)" --target trunkwise
exec build/app/trunkwise
