#!/bin/sh
# Runs a test program on an X server of its own under the openbox window
# manager, for tests about where windows land once a window manager puts a
# frame around them. Other GUI tests share tools/test.sh's server and must not
# meet a window manager there.
set -eu
# -noreset: see tools/test.sh.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "openbox did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
    status=0
    "$@" || status=$?
    kill "$wm"
    exit "$status"
' sh "$@"
