#!/usr/bin/env bash
# Installs what is missing, builds everything, the web page and the core for
# aarch64 included, and runs the whole suite through CTest; then fuzzes the
# calculation core for about a minute (tools/fuzz.sh); then runs the suite
# once more as built with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/. The fuzzers and build-asan/
# build in the background while the native suite runs. GUI tests run on
# Xvfb; each test chooses its own Qt platform.
#
# Each stage says how long it took when it ends, and the run lists them all
# at the end, passed or not: the wall-clock time, and the processor time of
# everything the stage ran, which is what to compare on a machine that is
# busy with other work. A build in the background counts in the stage during
# which it ends. Beside them, the load average of the last minute as the stage
# ends, which shows how busy the machine was.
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
# The process groups of the builds running in the background, by name, and
# their logs.
declare -A background background_log
summary() {
    local status=$?
    local group
    for group in "${background[@]}"; do
        kill -- "-$group" 2>/dev/null || true
    done
    rm -f "${background_log[@]}"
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

# run_tests DIR CTEST_ARGS...
# The X server must not reset when its last client leaves: the window tests
# run one at a time, so each starts just as the one before it disconnects,
# and a server resetting then drops the new connection before answering it.
run_tests() {
    local dir=$1
    shift
    (cd "$dir" &&
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
            ctest --output-on-failure -j"$(nproc)" "$@")
}

# in_background NAME COMMAND...: starts COMMAND in a session of its own, its
# output kept for after_background, as an idle task: it runs only when
# nothing else wants a processor, so that the tests beside it, whose browser
# round trips wake many processes, find one free the moment they wake.
in_background() {
    local name=$1
    shift
    background_log[$name]=$(mktemp)
    setsid chrt --idle 0 "$@" >"${background_log[$name]}" 2>&1 &
    background[$name]=$!
}

# after_background NAME COMMAND...: waits for the background job NAME and,
# if it succeeded, runs COMMAND; if it failed, shows what it printed.
after_background() {
    local name=$1 status=0
    shift
    wait "${background[$name]}" || status=$?
    unset "background[$name]"
    if ((status)); then
        cat "${background_log[$name]}"
        return 1
    fi
    "$@"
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
# run is the one the native build checks and the differential compares.
stage "web page, aarch64 build" with_web_page configure_and_build build-aarch64 \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DTRUNKWISE_CORE_ONLY=ON
GTEST_FILTER='-*LiteralSearch*:*AreTheRunningSums*' stage "aarch64 tests" run_tests build-aarch64

# The differential tests compare the native core's answers with those of the
# aarch64 build and of the WebAssembly build in build-web/. tools/run.sh
# leaves the tests, the benchmarks and the page out of build/; they are back
# on here.
stage "native build" configure_and_build build -DCMAKE_BUILD_TYPE=Release \
    -DTRUNKWISE_BUILD_TESTS=ON -DTRUNKWISE_BUILD_BENCHMARKS=ON -DTRUNKWISE_WEB_PAGE=ON \
    -DTRUNKWISE_AARCH64_BUILD="$PWD/build-aarch64" -DTRUNKWISE_WASM_BUILD="$PWD/build-web"
# The fuzzers and the instrumented suite build meanwhile, as idle tasks:
# the browser tests wait on the browser and the window tests run
# one at a time, which leaves the processors idle for over half of the
# stage. Each build runs in a session of its own, so that a failure stops it
# whole.
export -f configure_and_build
# Clang, which the fuzzers use as well, compiles the instrumented suite in
# two thirds of GCC's time, and the suite meets a second compiler. A report
# needs no more debug information than line tables. -O1 is what the
# sanitizers' authors advise: instrumented code at -O2 compiles in twice the
# time (CLI11's templates in cli/command_line.cpp take over a minute) for
# tests that run hardly faster.
in_background fuzz_build tools/fuzz.sh build
in_background sanitizer_build bash -c 'set -euo pipefail; configure_and_build "$@"' sanitizer_build build-asan \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DTRUNKWISE_SANITIZE=ON -DTRUNKWISE_BUILD_BENCHMARKS=OFF -DTRUNKWISE_WEB_PAGE=OFF
stage "native tests" run_tests build

stage "fuzz" after_background fuzz_build tools/fuzz.sh

# Benchmarks measure speed, which the sanitizers distort, the package test
# checks packaging, the browser test the page and the include-rule probes the
# build's include folders, not this build's memory, so they stay out of this
# run, and so does the page in the package. The leak suppressions cover a
# system library only; the file says which and why.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
# What the sanitizer build has left to do once the native tests end.
stage "sanitizer build" after_background sanitizer_build true
stage "sanitizer tests" run_tests build-asan -LE "packaging|browser|layering"
