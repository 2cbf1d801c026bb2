#!/bin/sh
# Tries a built package as a new user would, in a fresh Debian 12 chroot made with
# debootstrap (run as root, with the network): installs man-db and xscreensaver, then
# the package with apt-get, runs vandrel --version, a short headless run and
# man 6 vandrel, then removes the package (and, with autoremove, what it pulled in)
# and checks the chroot's file list is what it was before.
# Usage: scripts/try-package-in-chroot.sh build/deb/vandrel_VERSION_amd64.deb
set -eu
deb=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/var/tmp}/vandrel-chroot-XXXXXX")
root="$work/root"
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
# apt's complaints about the chroot (no /dev/pts, no apt-utils) go to a log. Nothing of the
# caller's environment goes in (a TMPDIR of the host does not exist there).
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 HOME=/root \
        sh -c "$1" 2>>"$work/stderr.log"
}
# Every path in the chroot but the ones that change on any apt or man run.
file_list() {
    (cd "$root" && find . \( -path ./proc -o -path ./tmp -o -path ./root -o -path ./var/log \
        -o -path ./var/cache -o -path ./var/lib/apt/lists \) -prune -o -print | LC_ALL=C sort) >"$work/$1"
}

if ! command -v debootstrap >/dev/null 2>&1; then
    echo "== installing debootstrap"
    apt-get install -y -q --no-install-recommends debootstrap >/dev/null || { echo "cannot install debootstrap"; exit 1; }
fi
echo "== debootstrap bookworm (minbase)"
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log"; exit 1; }
fail() { echo "$1"; tail -20 "$work/stderr.log"; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
# librsvg2-common too: GTK (pulled in by xscreensaver) recommends it, so apt's autoremove
# would keep it after vandrel, which depends on it, is removed.
in_root 'apt-get update -q >/dev/null &&
    apt-get install -y -q --no-install-recommends man-db xscreensaver librsvg2-common >/dev/null' ||
    fail "cannot install man-db, xscreensaver and librsvg2-common"
cp "$deb" "$root/root/"
file_list before

echo "== apt-get install ./$(basename "$deb")"
in_root "cd /root && apt-get install -y -q ./$(basename "$deb")" >"$work/install.log" || fail "apt-get install failed"
grep -E '^Setting up vandrel|newly installed' "$work/install.log"
in_root 'dpkg -L vandrel' | LC_ALL=C sort >"$work/package-files"
echo "== vandrel --version"
in_root 'vandrel --version' || fail "vandrel --version failed"
echo "== a headless run"
in_root 'd=$(mktemp -d) && vandrel --headless --size 640x400 --ticks 300 --seed 1 --settings $d/s.ini \
    --snapshot $d/out.png && test -s $d/out.png && echo "snapshot written" && rm -rf $d' || fail "the headless run failed"
echo "== man 6 vandrel"
in_root 'MANWIDTH=80 man 6 vandrel | head -4 && man -w 6 vandrel' || fail "man 6 vandrel failed"
echo "== XScreenSaver's description folder"
in_root 'ls /usr/share/xscreensaver/config/vandrel.xml' || fail "no description for XScreenSaver"

echo "== apt-get remove vandrel, then autoremove"
in_root 'apt-get remove -y -q vandrel >/dev/null && apt-get autoremove --purge -y -q >/dev/null' ||
    fail "apt-get remove failed"
in_root 'dpkg -s vandrel >/dev/null 2>&1' && { echo "vandrel is still known to dpkg"; exit 1; }
file_list after
status=0
while read -r path; do
    [ -d "$root$path" ] && continue
    [ -e "$root$path" ] && { echo "left behind: $path"; status=1; }
done <"$work/package-files"
if ! diff "$work/before" "$work/after"; then
    echo "the chroot's files differ from before the install (< before, > after)"
    status=1
fi
[ $status -eq 0 ] && echo "the package installs, runs, shows its manual page and leaves nothing behind"
exit $status
