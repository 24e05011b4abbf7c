#!/usr/bin/env bash
# The window program's arguments, with no display at all: --help and
# --version answer and exit 0; every other argument, Qt's own included, is
# refused with the usage and exit 2 before the program looks for a display.
set -uo pipefail

program=$1
version=$2
failures=0
usage='Usage: trunkwise [--help | --version]'

# check NAME EXPECTED_STATUS EXPECTED_STDOUT EXPECTED_STDERR ARGS...: the outputs
# are compared whole, or only up to a trailing "..." in the expectation.
check() {
    local name=$1 status=$2 want_out=$3 want_err=$4
    shift 4
    local out err code
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>"$scratch")
    code=$?
    err=$(cat "$scratch")
    if [[ $want_out == *... ]]; then
        out=${out:0:$((${#want_out} - 3))}...
    fi
    if [[ $code != "$status" || $out != "$want_out" || $err != "$want_err" ]]; then
        echo "FAIL $name: exit $code, stdout '$out', stderr '$err'"
        failures=$((failures + 1))
    fi
}

scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT

check version 0 "trunkwise $version" '' --version
check help 0 "$usage"$'\n''Computes the lines...' '' --help
check "refuses an empty argument" 2 '' "trunkwise: unexpected argument \"\""$'\n'"$usage" ""
for refused in -reverse "-qwindowtitle Foo" "-qwindowgeometry +0+0" "-platform offscreen" \
    --display -h --bogus "--version --help" "--help extra"; do
    first=${refused%% *}
    # shellcheck disable=SC2086 # each case is split into its words on purpose
    check "refuses '$refused'" 2 '' "trunkwise: unexpected argument \"$first\""$'\n'"$usage" \
        $refused
done
if ((failures)); then
    exit 1
fi
echo "PASS: arguments"
