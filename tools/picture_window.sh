#!/usr/bin/env bash
# Starts the window program on the current X display, asks it the README's
# question (9 erlangs, a blocking of 0.05, lines unknown) as a user would, by
# typing and pressing Enter, and saves the window with its frame as a PNG.
# Needs a window manager for the frame: tools/pictures.sh runs it under
# openbox on a display of its own.
#
#   picture_window.sh PROGRAM OUTPUT.png
set -euo pipefail

program=$1
output=$2
# shellcheck source=tests/app/main_window.sh
. "$(dirname "$0")/../tests/app/main_window.sh"

start_main_window "$program"
xdotool windowactivate --sync "$main"
sleep 0.5
# The traffic field has the focus at start, and Tab selects the blocking
# field's text, so typing replaces whatever the fields hold.
xdotool type --delay 20 '9'
xdotool key Tab
xdotool type --delay 20 '0.05'
xdotool key Return
sleep 0.5
if xdotool search --onlyvisible --name '^Information$' >/dev/null; then
    fail "the window showed a message instead of the answer"
fi
import -frame -window "$main" "$output"
kill "$pid"
wait "$pid" || true
