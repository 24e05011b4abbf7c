#!/usr/bin/env bash
# Makes the README's pictures from the real programs, each showing the answer
# to the README's question, 14 lines for 9 erlangs at a blocking of 0.05: the
# window on a virtual X display under openbox, and the web page in headless
# Chromium, both in the C locale. Builds the window in build/ and the page in
# build-web/ first. Run it again whenever the look changes, and commit the
# PNGs it writes:
#
#   tools/pictures.sh        # doc/pictures/window.png, doc/pictures/page.png
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
tools/install-missing.sh imagemagick
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target trunkwise
tools/build-web.sh

pictures=doc/pictures
mkdir -p "$pictures"
export LC_ALL=C
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

tests/ui/with_openbox.sh tools/picture_window.sh build/app/trunkwise "$pictures/window.png"
/usr/bin/python3 tools/picture_page.py "$PWD/build-web/web" "$pictures/page.png"
# No time stamps or other chunks that change from one run to the next, so
# that an unchanged look gives unchanged files.
for picture in "$pictures/window.png" "$pictures/page.png"; do
    convert "$picture" -strip "$picture"
done
echo "Pictures: $pictures/window.png $pictures/page.png"
