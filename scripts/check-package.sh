#!/bin/sh
# Checks a built Debian package: it holds exactly the files of
# scripts/installed-files.txt, its dependencies were worked out from the binary, it
# suggests xscreensaver, its program runs and reports the package's version, and
# lintian (when installed) finds no error or warning.
# Usage: check-package.sh vandrel_VERSION_amd64.deb
set -eu
deb=$1
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | LC_ALL=C sort >"$work/files"
if ! LC_ALL=C sort "$src/scripts/installed-files.txt" | diff -u - "$work/files"; then
    echo "package files differ from scripts/installed-files.txt (- expected, + packaged)"
    status=1
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vandrel ] || { echo "package name is '$(field Package)'"; status=1; }
version=$(field Version)
case "$(basename "$deb")" in
    "vandrel_${version}_amd64.deb") ;;
    *) echo "file name $(basename "$deb") does not match version $version"; status=1 ;;
esac
for lib in libc6 libsdl2-2.0-0 libsdl2-image-2.0-0 libjpeg62-turbo libgtk-3-0 libglib2.0-0 libx11-6 librsvg2-common; do
    field Depends | tr ',' '\n' | grep -q "^ *$lib\( \|$\)" || { echo "Depends lacks $lib"; status=1; }
done
field Suggests | grep -qw xscreensaver || { echo "Suggests lacks xscreensaver"; status=1; }

dpkg-deb -x "$deb" "$work/root"
said=$("$work/root/usr/bin/vandrel" --version) || said="(failed)"
[ "$said" = "vandrel $version" ] || { echo "vandrel --version says '$said', want 'vandrel $version'"; status=1; }

if command -v lintian >/dev/null 2>&1; then
    lintian --allow-root --fail-on error,warning --display-info "$deb" || { echo "lintian found errors or warnings"; status=1; }
else
    echo "lintian not installed: not run"
fi

[ $status -eq 0 ] && echo "package $(basename "$deb") is right"
exit $status
