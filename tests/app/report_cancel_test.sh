#!/usr/bin/env bash
# Drives the real program on an X server as a person would: a value beyond
# the number range, Enter, then the given keys in the error report (Escape,
# or Right and Return for the Cancel button). The program must end by itself
# with exit code 0.
set -euo pipefail

program=$1
read -r -a keys <<<"$2"
# shellcheck source=main_window.sh
. "$(dirname "$0")/main_window.sh"

start_main_window "$program"
xdotool windowfocus --sync "$main"
sleep 0.5
xdotool type --delay 20 '1e400'
xdotool key Return

report=$(timeout 20 xdotool search --sync --onlyvisible --name '^Trunkwise$' | head -n 1) ||
    fail "the error report did not appear"
xdotool windowfocus --sync "$report"
sleep 0.5
xdotool key "${keys[@]}"

for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program is still running after ${keys[*]}"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status, expected 0"
echo "PASS: ${keys[*]} in the error report ended the program with exit code 0"
