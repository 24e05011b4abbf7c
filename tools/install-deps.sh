#!/usr/bin/env bash
# Installs whatever is missing, from Debian's packages: with --window, only
# what building and starting the window needs (tools/run.sh); without, that
# and everything the tests, benchmarks, package checks, fuzzers, the web page
# and the runs on other processors need, and the "," locale that the tests
# use (tools/test.sh). Safe to run twice.
set -euo pipefail

# Building and starting the window. The command line is configured with it,
# so CLI11 comes too; the core inflates gzip call logs with zlib;
# rsvg-convert renders the icon.
window_packages=(
    cmake g++ make
    libcli11-dev zlib1g-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    librsvg2-bin
)

packages=(
    libgtest-dev libgmock-dev libbenchmark-dev ninja-build
    xvfb xauth xdotool imagemagick locales dpkg-dev file
    openbox x11-utils
    lintian appstream desktop-file-utils
    at-spi2-core python3-pyatspi dbus-daemon
    clang libclang-rt-14-dev
    libboost-dev
    chromium chromium-driver chromium-headless-shell python3-selenium
    emscripten node-acorn nodejs
    g++-aarch64-linux-gnu qemu-user googletest
)

if [[ ${1:-} == --window ]]; then
    exec "$(dirname "$0")/install-missing.sh" "${window_packages[@]}"
fi

"$(dirname "$0")/install-missing.sh" "${window_packages[@]}" "${packages[@]}"

# A locale whose decimal separator is ",", for the locale tests.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# axe-core, which the browser test runs inside the page, is not in Debian; it
# comes from npm at the version tests/web/package-lock.json pins. Debian's npm
# only where no npm came with node already.
if ! command -v npm >/dev/null; then
    "$(dirname "$0")/install-missing.sh" npm
fi
web_tests="$(dirname "$0")/../tests/web"
if [ ! -f "$web_tests/node_modules/axe-core/axe.min.js" ] ||
    [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
    npm ci --ignore-scripts --no-audit --no-fund --prefix "$web_tests"
fi
