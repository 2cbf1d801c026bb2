#!/bin/sh
# Installs a build into a fresh folder and checks what lands there: exactly the files
# of scripts/installed-files.txt, a manual page that formats without warnings and
# names every option the program's --help lists, a manual page and changelog of the
# program's version, and a copyright file that carries the terms of LICENSE.
# Usage: check-install.sh BUILD_DIR
set -eu
build=$1
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

cmake --install "$build" --prefix "$work/root/usr" >/dev/null
(cd "$work/root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/files"
if ! LC_ALL=C sort "$src/scripts/installed-files.txt" | diff -u - "$work/files"; then
    echo "installed files differ from scripts/installed-files.txt (- expected, + installed)"
    status=1
fi

page="$work/root/usr/share/man/man6/vandrel.6.gz"
gzip -dc "$page" >"$work/vandrel.6"
if command -v groff >/dev/null 2>&1; then
    groff -ww -z -man "$work/vandrel.6" 2>"$work/groff.log" || true
    if [ -s "$work/groff.log" ]; then
        echo "the manual page has formatting warnings:"
        cat "$work/groff.log"
        status=1
    fi
else
    echo "groff not found: manual page formatting not checked"
fi

# Every option --help names, with one dash or two, must appear in the manual page.
sed 's/\\-/-/g' "$work/vandrel.6" >"$work/page.txt"
"$work/root/usr/bin/vandrel" --help >"$work/help.txt"
grep -oE -- '(^|[][ ,/|])--?[a-z][a-z0-9-]*' "$work/help.txt" | sed 's/^[^-]*//; s/^--*//' |
    LC_ALL=C sort -u >"$work/options"
while read -r option; do
    if ! grep -qE -- "(^|[^a-z0-9-])--?$option([^a-z0-9-]|\$)" "$work/page.txt"; then
        echo "the manual page does not describe --$option"
        status=1
    fi
done <"$work/options"
[ -s "$work/options" ] || { echo "found no option in --help"; status=1; }

# The manual page and the changelog name the program's own version.
version=$("$work/root/usr/bin/vandrel" --version | sed 's/^vandrel //')
grep -q "^\.TH VANDREL 6 .* \"Vandrel $version\"" "$work/vandrel.6" ||
    { echo "the manual page's heading does not name version $version"; status=1; }
gzip -dc "$work/root/usr/share/doc/vandrel/changelog.gz" | head -n 1 | grep -q "^vandrel ($version) " ||
    { echo "the changelog's latest entry is not version $version"; status=1; }

# The copyright file's licence paragraph, unfolded, is LICENSE's permission notice.
copyright="$work/root/usr/share/doc/vandrel/copyright"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    { echo "the copyright file is not in the machine-readable format"; status=1; }
awk 'body && /^ / { line = substr($0, 2); print (line == "." ? "" : line) }
     /^License: Expat$/ { seen++; if (seen == 2) body = 1 }' "$copyright" >"$work/licence.got"
sed -n '/^Permission is hereby granted/,$p' "$src/LICENSE" >"$work/licence.want"
if ! diff -u "$work/licence.want" "$work/licence.got"; then
    echo "the copyright file's licence text differs from LICENSE"
    status=1
fi

[ $status -eq 0 ] && echo "install layout, manual page and copyright file are right"
exit $status
