#!/usr/bin/env bash
# Runs the same requests through the native batch driver and through another
# build of it, and fails unless the answers are byte for byte the same.
#
#   differential_test.sh GENERATOR NATIVE_BATCH WORKDIR COUNT SEPARATORS -- COMMAND...
#
# COMMAND... runs the other build: the driver's arguments are appended to it.
# COUNT requests are made for each decimal separator in SEPARATORS, of "."
# and ",".
set -euo pipefail

generator=$1 native=$2 workdir=$3 count=$4 separators=$5
shift 5
[[ ${1-} == -- ]] && shift
other=("$@")

mkdir -p "$workdir"
compared=0
differences=0
for separator in $(grep -o . <<<"$separators"); do
    name=$([[ $separator == . ]] && echo point || echo comma)
    requests=$workdir/requests-$name.txt
    # One fixed seed per separator, so every run compares the same requests.
    "$generator" "$([[ $separator == . ]] && echo 20261216 || echo 20261217)" "$count" "$separator" \
        "$requests"
    "$native" "$separator" "$requests" "$workdir/native-$name.txt"
    "${other[@]}" "$separator" "$requests" "$workdir/other-$name.txt"

    lines=$(wc -l <"$requests")
    if [[ $(wc -l <"$workdir/native-$name.txt") -ne $lines ]]; then
        echo "the native driver answered $(wc -l <"$workdir/native-$name.txt") of $lines requests"
        exit 1
    fi
    differing=$(paste -d '\n' "$workdir/native-$name.txt" "$workdir/other-$name.txt" |
        awk 'NR % 2 { native = $0; next } $0 != native { n++ } END { print n + 0 }')
    if ! cmp -s "$workdir/native-$name.txt" "$workdir/other-$name.txt" && ((differing == 0)); then
        differing=1
    fi
    if ((differing)); then
        echo "separator \"$separator\": $differing of $lines answers differ; the first ones:"
        diff <(paste "$requests" "$workdir/native-$name.txt") \
            <(paste "$requests" "$workdir/other-$name.txt") | head -20 || true
    fi
    compared=$((compared + lines))
    differences=$((differences + differing))
done
echo "compared $compared requests, $differences differences"
((differences == 0))
