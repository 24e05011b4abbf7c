#!/usr/bin/env bash
# Starts the real program under the given locale, on its own D-Bus session
# with the accessibility bridge on, and runs the three requests in it as a
# person would (window_requests.py), expecting the locale's separator. Needs
# an X server, as from tools/test.sh. The screenshots go to SHOTS_PREFIX-*.png.
#
#   window_requests_test.sh PROGRAM LOCALE SEPARATOR SHOTS_PREFIX
set -euo pipefail

program=$1 locale=$2 separator=$3 shots=$4
here=$(dirname "$0")
exec dbus-run-session -- bash -c '
    LC_ALL=$2 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" &
    pid=$!
    status=0
    # The test itself runs in the C locale, whatever the program is given.
    LC_ALL=C /usr/bin/python3 "$5" "$3" "$4" || status=$?
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit "$status"
' bash "$program" "$locale" "$separator" "$shots" "$here/window_requests.py"
