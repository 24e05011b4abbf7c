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
    g++-aarch64-linux-gnu qemu-user googletest
)

"$(dirname "$0")/install-missing.sh" "${packages[@]}"

# A locale whose decimal separator is ",", for the locale tests.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
