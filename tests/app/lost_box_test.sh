#!/usr/bin/env bash
# The information box under a real window manager (run it through
# tests/ui/with_openbox.sh): a dialog, transient for the main window, that
# asks for a close box but no minimise or maximise button; and after the window
# manager minimises it anyway, activating the main window brings it back.
#
#   lost_box_test.sh PROGRAM [SCREENSHOT_FOLDER]
set -euo pipefail

program=$1
shots=${2:-}
# shellcheck source=main_window.sh
. "$(dirname "$0")/main_window.sh"
# shot NAME: a screenshot of the whole screen, when a folder for them is given.
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

start_main_window "$program"
xdotool windowactivate --sync "$main"
sleep 0.5
xdotool type --delay 20 'x'
xdotool key Return
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Information$' | head -n 1) ||
    fail "the information box did not appear"
sleep 0.5
shot box

properties=$(xprop -id "$box" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_ALLOWED_ACTIONS \
    _MOTIF_WM_HINTS)
grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$main")\$" <<<"$properties" ||
    fail "the box is not transient for the main window: $properties"
grep -q '_NET_WM_WINDOW_TYPE_DIALOG' <<<"$properties" || fail "the box is no dialog: $properties"
grep -q '_NET_WM_ACTION_CLOSE' <<<"$properties" || fail "the box cannot be closed: $properties"
grep -q '_NET_WM_ACTION_MAXIMIZE' <<<"$properties" && fail "the box can be maximised: $properties"
# Motif hints: functions and decorations, neither with minimise (0x8, 0x20)
# nor maximise (0x10, 0x40). Openbox draws a minimise button on every dialog
# whatever the hints say; other window managers follow them.
read -r functions decorations < <(sed -n 's/.*_MOTIF_WM_HINTS) = 0x3, \(0x[0-9a-f]*\), \(0x[0-9a-f]*\),.*/\1 \2/p' <<<"$properties")
[ -n "$functions" ] || fail "the box sets no Motif hints: $properties"
(((functions & 0x18) == 0 && (decorations & 0x60) == 0)) ||
    fail "the box asks for minimise or maximise: $properties"

# Minimised anyway, the box must come back when the user activates the main
# window, from the task bar or by a click on it.
xdotool windowminimize --sync "$box"
hidden() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
hidden "$box" || fail "the box was not minimised"
shot minimised
if hidden "$main"; then
    xdotool windowactivate "$main"
else
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove --sync $((X + 20)) $((Y + 20)) click 1
fi
for _ in $(seq 50); do
    hidden "$box" || break
    sleep 0.1
done
hidden "$box" && fail "activating the main window left the box minimised"
for _ in $(seq 50); do
    [ "$(xdotool getactivewindow)" = "$box" ] && break
    sleep 0.1
done
[ "$(xdotool getactivewindow)" = "$box" ] || fail "the box is back but not active"
shot back

xdotool windowactivate --sync "$box" key Return
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool search --onlyvisible --name '^Information$' >/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Information$' >/dev/null && fail "Enter did not close the box"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "PASS: the box is a transient dialog that asks for no minimise or maximise, and comes back"
