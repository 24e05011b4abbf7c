#!/bin/sh
# Runs a checker that reports hints without failing, and fails when it says
# anything at all.
output=$("$@" 2>&1) || { printf '%s\n' "$output"; exit 1; }
[ -z "$output" ] || { printf '%s\n' "$output"; exit 1; }
