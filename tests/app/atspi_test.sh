#!/usr/bin/env bash
# Starts the real program on its own D-Bus session with the accessibility
# bridge on, and reads its main window through AT-SPI, as a screen reader
# would (atspi_radio_buttons.py). Needs an X server, as from tools/test.sh.
#
#   atspi_test.sh PROGRAM
set -euo pipefail

program=$1
here=$(dirname "$0")
exec dbus-run-session -- bash -c '
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" &
    pid=$!
    status=0
    /usr/bin/python3 "$2" || status=$?
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit "$status"
' bash "$program" "$here/atspi_radio_buttons.py"
