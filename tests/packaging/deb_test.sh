#!/usr/bin/env bash
# Builds the Debian package from a finished build, unpacks it into a scratch
# root and runs the command line from there, as an installed copy would run.
# support_email is the address the build was configured with; the package's
# Maintainer must name it.
#
#   deb_test.sh BUILD_DIR SUPPORT_EMAIL
set -euo pipefail

build_dir=$1
support_email=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build_dir" && cpack -G DEB -B "$scratch/out" >/dev/null) || fail "cpack failed"
package=$(find "$scratch/out" -maxdepth 1 -name 'trunkwise_*.deb' | head -n 1)
[ -n "$package" ] || fail "no package was built"

depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6widgets6 libstdc++6 libc6; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

maintainer=$(dpkg-deb -f "$package" Maintainer)
[[ $maintainer == *"<$support_email>"* ]] ||
    fail "Maintainer '$maintainer' does not name the configured <$support_email>"

dpkg -x "$package" "$scratch/root"
for file in usr/bin/trunkwise usr/bin/trunkwise-cli usr/share/applications/trunkwise.desktop \
            usr/share/man/man1/trunkwise-cli.1; do
    [ -f "$scratch/root/$file" ] || fail "the package lacks /$file"
done
grep -qx 'Name=Trunkwise' "$scratch/root/usr/share/applications/trunkwise.desktop" ||
    fail "the desktop entry is not named Trunkwise"

answer=$("$scratch/root/usr/bin/trunkwise-cli" lines --traffic 9 --blocking 0.05)
[ "$answer" = 14 ] || fail "the installed trunkwise-cli answered '$answer', expected 14"
echo "PASS: $(basename "$package") installs and answers"
