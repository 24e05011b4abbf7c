#!/usr/bin/env bash
# Installs what is missing, builds everything, the web page and the core for
# aarch64 included, and runs the whole suite through CTest; then fuzzes the calculation core for about a
# minute (tools/fuzz.sh); then builds the suite again with AddressSanitizer
# and UndefinedBehaviorSanitizer in build-asan/ and runs it once more there, so
# the run ends with CTest's summary. GUI tests run on Xvfb; each test chooses
# its own Qt platform.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
# The web page, which the browser tests in the suite open and the window's
# package installs.
tools/build-web.sh
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

# suite DIR CTEST_ARGS -- CMAKE_ARGS: configures and builds in DIR, then runs
# CTest there.
suite() {
    local dir=$1 ctest_args=()
    shift
    while (($#)) && [[ $1 != -- ]]; do
        ctest_args+=("$1")
        shift
    done
    shift
    cmake -S . -B "$dir" "$@"
    cmake --build "$dir" -j"$(nproc)"
    (cd "$dir" &&
        xvfb-run -a -s "-screen 0 1280x1024x24" \
            ctest --output-on-failure -j"$(nproc)" "${ctest_args[@]}")
}

# The core for aarch64, where long double is binary128 and not the x87
# format: its tests run under qemu, all but those that step through millions
# of traffic values to check the search against the literal one. Those take
# the better part of an hour in emulated binary128, and the arithmetic they
# run is the one the native build checks and the differential compares.
suite build-aarch64 -E 'LiteralSearch|AreTheRunningSums' -- -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DTRUNKWISE_CORE_ONLY=ON

# The differential tests compare the native core's answers with those of the
# aarch64 build and of the WebAssembly build in build-web/.
suite build -- -DCMAKE_BUILD_TYPE=Release -DTRUNKWISE_AARCH64_BUILD="$PWD/build-aarch64" \
    -DTRUNKWISE_WASM_BUILD="$PWD/build-web"

tools/fuzz.sh

# Benchmarks measure speed, which the sanitizers distort, the package test
# checks packaging and the browser test the page, not this build's memory, so
# they stay out of this run, and so does the page in the package. The leak suppressions cover a system library
# only; the file says which and why.
(
    export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1
    suite build-asan -LE "packaging|browser" -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUNKWISE_SANITIZE=ON \
        -DTRUNKWISE_BUILD_BENCHMARKS=OFF -DTRUNKWISE_WEB_PAGE=OFF
)
