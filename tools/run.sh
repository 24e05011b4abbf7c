#!/usr/bin/env bash
# Installs what is missing, builds Trunkwise and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
exec build/cli/trunkwise-cli lines --traffic 9 --blocking 0.05
