#!/usr/bin/env bash
# Installs what is missing, builds Trunkwise and starts its window. Without a
# display, run it as: xvfb-run tools/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
exec build/app/trunkwise
