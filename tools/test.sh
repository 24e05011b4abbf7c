#!/usr/bin/env bash
# Installs what is missing, builds everything, the web page and the core for
# aarch64 included, and runs the whole suite through CTest; then builds the
# suite again with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/, with the fuzzers, fuzzes the calculation core there for about a
# minute (tools/fuzz.sh) and runs the suite once more. GUI tests run on Xvfb; each test
# chooses its own Qt platform.
#
# Each stage says how long it took when it ends, and the run lists them all
# at the end, passed or not: the wall-clock time, and the processor time of
# everything the stage ran, which is what to compare on a machine that is
# busy with other work. Beside them, the load average of the last minute as
# the stage ends, which shows how busy the machine was.
set -euo pipefail
cd "$(dirname "$0")/.."

# The processor seconds of this script's finished children.
processor_seconds() {
    local fields
    read -r -a fields <"/proc/$$/stat"
    # cutime and cstime, the 16th and 17th fields, in clock ticks.
    echo $(((fields[15] + fields[16]) / $(getconf CLK_TCK)))
}

stages=()
current=""
run_started=$SECONDS
summary() {
    local status=$?
    echo
    printf '%-26s %9s %10s %6s\n' "stage" "wall" "processor" "load"
    printf '%s\n' "${stages[@]}"
    printf '%-26s %7d s\n' "all" $((SECONDS - run_started))
    ((status == 0)) || echo "tools/test.sh failed in stage: $current"
}
trap summary EXIT

# stage NAME COMMAND...: runs one stage and records its times.
stage() {
    local name=$1 started=$SECONDS processor
    processor=$(processor_seconds)
    shift
    current=$name
    "$@"
    stages+=("$(printf '%-26s %7d s %8d s %6s' "$name" $((SECONDS - started)) \
        $(($(processor_seconds) - processor)) "$(cut -d ' ' -f 1 /proc/loadavg)")")
    echo "== ${stages[-1]}"
}

# configure_and_build DIR CMAKE_ARGS...: new build folders use Ninja, which
# keeps both processors busy across targets where make waits at each one; a
# folder made before keeps the generator it was made with.
configure_and_build() {
    local dir=$1 generator=()
    shift
    [[ -f $dir/CMakeCache.txt ]] || generator=(-G Ninja)
    cmake -S . -B "$dir" "${generator[@]}" "$@"
    cmake --build "$dir" -j"$(nproc)"
}

# run_tests DIR CTEST_ARGS...: as many tests at a time as there are
# processors, or $TESTS_AT_ONCE.
# The X server must not reset when its last client leaves: the window tests
# run one at a time, so each starts just as the one before it disconnects,
# and a server resetting then drops the new connection before answering it.
run_tests() {
    local dir=$1
    shift
    (cd "$dir" &&
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
            ctest --output-on-failure -j"${TESTS_AT_ONCE:-$(nproc)}" "$@")
}

# with_web_page COMMAND...: builds the web page, which the browser tests in
# the suite open and the window's package installs, while COMMAND runs.
# Emscripten's optimiser and linker keep one processor busy for long
# stretches, which the other build fills. The page's log shows if it fails.
with_web_page() {
    local log page status=0
    log=$(mktemp)
    tools/build-web.sh >"$log" 2>&1 &
    page=$!
    "$@" || status=$?
    if wait "$page"; then
        tail -n 1 "$log"
    else
        cat "$log"
        status=1
    fi
    rm -f "$log"
    return "$status"
}

stage "install" tools/install-deps.sh
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

# The core for aarch64, where long double is binary128 and not the x87
# format: its tests run under qemu, all but those that step through millions
# of traffic values to check the search against the literal one. Those take
# the better part of an hour in emulated binary128, and the arithmetic they
# run is the one the native build checks and the differential compares. The
# include rules are the source tree's, whatever the processor: the native
# build probes them.
stage "web page, aarch64 build" with_web_page configure_and_build build-aarch64 \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DTRUNKWISE_CORE_ONLY=ON
GTEST_FILTER='-*LiteralSearch*:*AreTheRunningSums*' stage "aarch64 tests" \
    run_tests build-aarch64 -LE layering

# The differential tests compare the native core's answers with those of the
# aarch64 build and of the WebAssembly build in build-web/. tools/run.sh
# leaves the tests, the benchmarks and the page out of build/; they are back
# on here.
stage "native build" configure_and_build build -DCMAKE_BUILD_TYPE=Release \
    -DTRUNKWISE_BUILD_TESTS=ON -DTRUNKWISE_BUILD_BENCHMARKS=ON -DTRUNKWISE_WEB_PAGE=ON \
    -DTRUNKWISE_AARCH64_BUILD="$PWD/build-aarch64" -DTRUNKWISE_WASM_BUILD="$PWD/build-web"
# The browser tests wait on the browser about half their time: twice as many
# tests as processors keep both busy.
TESTS_AT_ONCE=$((2 * $(nproc))) stage "native tests" run_tests build

# Benchmarks measure speed, which the sanitizers distort, the package test
# checks packaging, the browser test the page and the include-rule probes the
# build's include folders, not this build's memory, so they stay out of this
# run, and so does the page in the package. The leak suppressions cover a
# system library only; the file says which and why.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
# Clang, which the fuzzers use as well, compiles the instrumented suite in
# two thirds of GCC's time, and the suite meets a second compiler. A report
# needs no more debug information than line tables. -O1 is what the
# sanitizers' authors advise: instrumented code at -O2 compiles in twice the
# time (CLI11's templates in cli/command_line.cpp take over a minute) for
# tests that run hardly faster.
# The fuzzers are built here too: they want the same compiler and sanitizers,
# so one build compiles the core for both.
stage "sanitizer build" configure_and_build build-asan -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DTRUNKWISE_SANITIZE=ON -DTRUNKWISE_FUZZ=ON -DTRUNKWISE_BUILD_BENCHMARKS=OFF \
    -DTRUNKWISE_WEB_PAGE=OFF
TRUNKWISE_FUZZ_BUILD=build-asan stage "fuzz" tools/fuzz.sh
stage "sanitizer tests" run_tests build-asan -LE "packaging|browser|layering"
