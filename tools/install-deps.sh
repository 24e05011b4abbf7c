#!/usr/bin/env bash
# Installs whatever of the build, test and run dependencies is missing, from
# Debian's packages, and the "," locale that the tests use. Safe to run twice.
set -euo pipefail

packages=(
    cmake g++ make
    libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    xvfb xauth xdotool locales dpkg-dev file
    openbox x11-utils
    librsvg2-bin lintian appstream desktop-file-utils
    at-spi2-core python3-pyatspi dbus-daemon
    clang libclang-rt-14-dev
    libboost-dev
    chromium chromium-driver python3-selenium
    emscripten node-acorn nodejs
    g++-aarch64-linux-gnu qemu-user googletest
)

"$(dirname "$0")/install-missing.sh" "${packages[@]}"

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
