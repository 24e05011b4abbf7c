#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs each for a bounded time
# from the committed seeds. Fails on any finding: a broken property, a crash,
# a sanitizer report, a leak or an input that runs longer than the timeout.
# The inputs behind a finding are left in findings/ in the build folder.
#
#   tools/fuzz.sh            about 45 seconds of fuzzing, as CI runs it
#   tools/fuzz.sh 600        600 seconds for each run instead of 30 and 15
#
# With TRUNKWISE_FUZZ_BUILD=DIR it runs the fuzzers already built in DIR
# instead: tools/test.sh builds them with its instrumented suite, which
# compiles the core the same way.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-}"
build=${TRUNKWISE_FUZZ_BUILD:-build-fuzz}
# Seconds a single input may take. The slowest requests, traffic searches on
# 180 lines, take milliseconds even instrumented; this only catches a hang.
timeout=5

if [[ -z ${TRUNKWISE_FUZZ_BUILD:-} ]]; then
    # -O2: at -O1 the fuzzers ran a third fewer inputs in the same time. Line
    # tables are all a finding's stack needs. A new build folder uses Ninja
    # where it is installed (tools/install-deps.sh installs it).
    generator=()
    if [[ ! -f $build/CMakeCache.txt ]] && command -v ninja >/dev/null; then
        generator=(-G Ninja)
    fi
    cmake -S . -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
        -DTRUNKWISE_FUZZ=ON -DTRUNKWISE_BUILD_TESTS=OFF -DTRUNKWISE_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target str_to_float_fuzzer request_fuzzer table_fuzzer
fi

mkdir -p "$build/findings"

# Each fuzzer works on a copy of its seeds, so what it learns stays out of the
# source tree. The copies are made before any run starts: the two request
# runs share theirs, and copying into it side by side fails on the file the
# other run has just made.
for seeds in str_to_float table request; do
    mkdir -p "$build/corpus/$seeds"
    cp -n "fuzz/corpus/$seeds"/* "$build/corpus/$seeds"/
done

# run TARGET SEEDS DEFAULT_SECONDS [ENV...]: fuzzes TARGET from the copy of
# SEEDS.
run() {
    local target=$1 seeds=$2 time=${seconds:-$3}
    shift 3
    local corpus="$build/corpus/$seeds"
    local log="$build/$target${1:+-${1#*=}}.log"
    # Runs go two at a time, so each reports in one piece when it ends.
    if env "$@" "$build/fuzz/$target" "$corpus" -max_total_time="$time" -timeout="$timeout" \
        -artifact_prefix="$build/findings/$target-" -print_final_stats=1 >"$log" 2>&1; then
        printf '== %s %s for %s s\n%s\n' "$target" "${*:-}" "$time" \
            "$(grep -E '^(stat::number_of_executed_units|Done )' "$log")"
    else
        printf '== %s %s for %s s\n%s\n' "$target" "${*:-}" "$time" "$(tail -n 60 "$log")"
        return 1
    fi
}

# Two runs of the same length at a time, each fuzzer on a processor of its
# own.
status=0
run str_to_float_fuzzer str_to_float 30 &
first=$!
run table_fuzzer table 30 LC_ALL=C &
second=$!
wait "$first" || status=1
wait "$second" || status=1
run request_fuzzer request 15 LC_ALL=C &
first=$!
run request_fuzzer request 15 LC_ALL=de_DE.UTF-8 &
second=$!
wait "$first" || status=1
wait "$second" || status=1

if ((status)); then
    echo "fuzzing found a problem; the inputs are in $build/findings/" >&2
fi
exit "$status"
