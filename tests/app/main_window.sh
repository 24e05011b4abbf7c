# Sourced by the tests that drive the real program with xdotool. Starts
# PROGRAM on the X server, waits for its main window and sets pid and main;
# fail ends the program and the test.
#
#   start_main_window PROGRAM

fail() {
    echo "FAIL: $*" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
}

start_main_window() {
    QT_QPA_PLATFORM=xcb "$1" &
    pid=$!
    main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Trunkwise by Fenmarrow$' |
        head -n 1) || fail "the main window did not appear"
}
