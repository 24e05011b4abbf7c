#!/usr/bin/env bash
# Builds the web edition into build-web/web/, whose entry is index.html. The
# folder is self-contained: the WebAssembly is embedded in the script, and the
# page opens from the file system with no network. Installs whatever of
# emscripten and node is missing, from Debian's packages. Safe to run twice.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-missing.sh emscripten node-acorn nodejs cmake make

# emcc's optimiser needs acorn, which Debian installs where node does not look.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Built for size: the page's folder must stay within 1 MB, and the core at -O3
# took 1,021 KB of it, at -Os 789 KB, with the calculator's answers, figures
# and charts drawn as fast (bench/web_page_timing.py).
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DTRUNKWISE_CORE_ONLY=ON \
    -DTRUNKWISE_BUILD_TESTS=OFF -DTRUNKWISE_BUILD_BENCHMARKS=OFF
cmake --build build-web -j"$(nproc)" --target trunkwise_core trunkwise_page_files trunkwise-batch
echo "The page: $PWD/build-web/web/index.html"
