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

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTRUNKWISE_CORE_ONLY=ON \
    -DTRUNKWISE_BUILD_TESTS=OFF -DTRUNKWISE_BUILD_BENCHMARKS=OFF
cmake --build build-web -j"$(nproc)" --target trunkwise_core trunkwise_page_files trunkwise-batch
echo "The page: $PWD/build-web/web/index.html"
