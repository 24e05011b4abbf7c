#!/usr/bin/env bash
# Builds the two Debian packages from a finished build, checks what each holds
# and depends on, runs lintian on both where it is installed, and runs both
# programs from an unpacked copy, as an installed copy would run.
# support_email is the address the build was configured with; each package's
# Maintainer must name it. app_id names the desktop entry, icon and metainfo.
#
#   deb_test.sh BUILD_DIR SUPPORT_EMAIL APP_ID
set -euo pipefail

build_dir=$1
support_email=$2
app_id=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build_dir" && cpack -G DEB -B "$scratch/out" >/dev/null) || fail "cpack failed"
window=$(find "$scratch/out" -maxdepth 1 -name 'trunkwise_*.deb')
cli=$(find "$scratch/out" -maxdepth 1 -name 'trunkwise-cli_*.deb')
[ -n "$window" ] || fail "no trunkwise package was built"
[ -n "$cli" ] || fail "no trunkwise-cli package was built"

window_depends=$(dpkg-deb -f "$window" Depends)
for library in libqt6widgets6 libstdc++6 libc6; do
    grep -q "$library" <<<"$window_depends" || fail "trunkwise lacks $library: $window_depends"
done
cli_depends=$(dpkg-deb -f "$cli" Depends)
grep -q libc6 <<<"$cli_depends" || fail "trunkwise-cli lacks libc6: $cli_depends"
! grep -qiE 'qt|libx|libgl' <<<"$cli_depends" || fail "trunkwise-cli pulls in a desktop: $cli_depends"

for package in "$window" "$cli"; do
    maintainer=$(dpkg-deb -f "$package" Maintainer)
    [[ $maintainer == *"<$support_email>"* ]] ||
        fail "Maintainer '$maintainer' does not name the configured <$support_email>"
done

# has PACKAGE FILE...: the package holds each file, unpacked under root/PACKAGE.
has() {
    local package=$1 root="$scratch/root/$1"
    shift
    for file in "$@"; do
        [ -f "$root/$file" ] || fail "$package lacks /$file"
    done
}
mkdir -p "$scratch/root"
dpkg -x "$window" "$scratch/root/trunkwise"
dpkg -x "$cli" "$scratch/root/trunkwise-cli"
has trunkwise usr/bin/trunkwise usr/share/man/man1/trunkwise.1.gz \
    "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    usr/share/doc/trunkwise/copyright usr/share/doc/trunkwise/changelog.gz
for size in 16 22 24 32 48 64 128 256; do
    icon="usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    has trunkwise "$icon"
    file "$scratch/root/trunkwise/$icon" | grep -q "$size x $size" || fail "/$icon is not $size px"
done
has trunkwise-cli usr/bin/trunkwise-cli usr/share/man/man1/trunkwise-cli.1.gz \
    usr/share/doc/trunkwise-cli/copyright usr/share/doc/trunkwise-cli/changelog.gz \
    usr/share/bash-completion/completions/trunkwise-cli
[ ! -e "$scratch/root/trunkwise/usr/bin/trunkwise-cli" ] || fail "trunkwise holds trunkwise-cli too"
[ ! -e "$scratch/root/trunkwise-cli/usr/bin/trunkwise" ] || fail "trunkwise-cli holds the window"

grep -qx 'Name=Trunkwise' "$scratch/root/trunkwise/usr/share/applications/$app_id.desktop" ||
    fail "the desktop entry is not named Trunkwise"
grep -qx "Icon=$app_id" "$scratch/root/trunkwise/usr/share/applications/$app_id.desktop" ||
    fail "the desktop entry does not name the icon $app_id"
# The page and the entry that opens it through a launcher that finds it.
has trunkwise usr/share/trunkwise/index.html usr/share/trunkwise/trunkwise-core.js \
    usr/share/trunkwise/page.js usr/share/trunkwise/message_box.js usr/share/trunkwise/chart.js \
    usr/share/trunkwise/page.css usr/share/trunkwise/favicon.svg \
    "usr/share/applications/$app_id.planner.desktop" usr/bin/trunkwise-planner \
    usr/share/man/man1/trunkwise-planner.1.gz
planner="$scratch/root/trunkwise/usr/share/applications/$app_id.planner.desktop"
grep -qx 'Name=Trunkwise Planner' "$planner" || fail "the planner's entry is not named Trunkwise Planner"
grep -qx 'Exec=trunkwise-planner' "$planner" || fail "the planner's entry runs $(grep Exec "$planner")"
mkdir -p "$scratch/fake"
printf '#!/bin/sh\necho "$1"\n' >"$scratch/fake/xdg-open"
chmod +x "$scratch/fake/xdg-open"
opened=$(PATH="$scratch/fake:$PATH" "$scratch/root/trunkwise/usr/bin/trunkwise-planner")
[ "$opened" = "$scratch/root/trunkwise/usr/share/trunkwise/index.html" ] ||
    fail "trunkwise-planner opened '$opened'"
grep -q xdg-utils <<<"$window_depends" || fail "trunkwise lacks xdg-utils: $window_depends"
page_size=$(du -sb "$scratch/root/trunkwise/usr/share/trunkwise" | cut -f1)
((page_size <= 1048576)) || fail "the page takes $page_size bytes, more than 1 MB"

# What a software centre says the window package provides, it holds.
provided=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' \
    "$scratch/root/trunkwise/usr/share/metainfo/$app_id.metainfo.xml")
[ -n "$provided" ] || fail "the metainfo provides no binary"
for binary in $provided; do
    has trunkwise "usr/bin/$binary"
done
# A package list tells the two apart by their summaries.
window_summary=$(dpkg-deb -f "$window" Description | sed -n 1p)
cli_summary=$(dpkg-deb -f "$cli" Description | sed -n 1p)
[ "$window_summary" != "$cli_summary" ] || fail "both packages are summed up as '$cli_summary'"
version=$(dpkg-deb -f "$window" Version)
for package in trunkwise trunkwise-cli; do
    logged=$(zcat "$scratch/root/$package/usr/share/doc/$package/changelog.gz" |
        dpkg-parsechangelog -l - -S Version)
    [ "$logged" = "$version" ] || fail "$package's changelog ends at $logged, the package is $version"
done

if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$window" "$cli" || fail "lintian found errors or warnings"
else
    echo "lintian is not installed; the packages were not linted"
fi

answer=$("$scratch/root/trunkwise-cli/usr/bin/trunkwise-cli" lines --traffic 9 --blocking 0.05)
[ "$answer" = 14 ] || fail "the installed trunkwise-cli answered '$answer', expected 14"
# Needs no display: the window program answers --version before Qt starts.
shown=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$scratch/root/trunkwise/usr/bin/trunkwise" --version)
[ "$shown" = "trunkwise $version" ] || fail "the installed trunkwise --version said '$shown'"
echo "PASS: $(basename "$window") and $(basename "$cli") install, lint clean and answer"
