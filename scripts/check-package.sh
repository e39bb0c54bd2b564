#!/usr/bin/env bash
# Builds the Debian package and checks that it installs and runs on a clean Debian 12: a fresh minimal root made
# with debootstrap, where apt installs the package with nothing but the dependencies it declares.
#
# Usage: scripts/check-package.sh [--extract-only] [--keep]
#   --extract-only  no clean root: unpack the package with dpkg -x and check it against this machine's
#                   libraries with ldd (for machines without root or debootstrap)
#   --keep          leave the clean root in place (its path is printed)
# Environment: VANTIKO_MIRROR, the Debian mirror for debootstrap (default http://deb.debian.org/debian).
# Needs root (debootstrap and chroot) and network access; takes a few minutes. Exit status 0 when every check
# passed, 1 otherwise.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-package"
mirror=${VANTIKO_MIRROR:-http://deb.debian.org/debian}
extractOnly=0
keep=0
for arg in "$@"; do
    case $arg in
        --extract-only) extractOnly=1 ;;
        --keep) keep=1 ;;
        *) echo "usage: $0 [--extract-only] [--keep]" >&2; exit 2 ;;
    esac
done

step() { printf '\n== %s\n' "$*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# --- The package ---------------------------------------------------------------------------------------------

step "Building the package in $build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTIKO_TESTS=OFF >/dev/null
ninja -C "$build" >/dev/null
rm -f "$build"/vantiko_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vantiko_*.deb)
echo "$deb"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Version: $version"
echo "Depends: $depends"
for lib in libc6 libstdc++6 libsdl2-2.0-0 libx11-6 libxext6 libsndfile1; do
    [[ $depends == *"$lib"* ]] || fail "the package does not declare $lib"
done

work=$(mktemp -d /tmp/vantiko-package-XXXXXX)
root="$work/root"
xvfb=""
cleanUp() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; fi
    for mount in "$root/tmp/.X11-unix" "$root/proc"; do
        if [ -d "$mount" ] && mountpoint -q "$mount"; then umount "$mount" || true; fi
    done
    if [ $keep -eq 1 ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanUp EXIT

# The program's own checks, wherever it is installed: the version, and a scripted headless run that draws the
# signal view and saves it as a PNG file.
checkProgram() {   # SHOT RUNNER... : where the screenshot goes, and the command prefix that runs in the system
    local shot=$1 out
    shift
    out=$("$@" vantiko --version) || fail "vantiko --version failed"
    echo "$out"
    [ "$out" = "vantiko $version" ] || fail "vantiko --version printed '$out', not 'vantiko $version'"
    "$@" sh -c 'vantiko --headless --virtual-clock --keys="1<wait 1000><shot $1><Esc>" >/dev/null' sh "$shot" ||
        fail "the scripted headless run failed"
}

isPng() {
    [ "$(head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]
}

if [ $extractOnly -eq 1 ]; then
    step "Unpacking with dpkg -x into $root"
    dpkg -x "$deb" "$root"
    missing=$(ldd "$root/usr/bin/vantiko" | grep 'not found' || true)
    [ -z "$missing" ] || fail "libraries not found: $missing"
    checkProgram "$work/check.png" env PATH="$root/usr/bin:$PATH"
    isPng "$work/check.png" || fail "the scripted run wrote no screenshot"
    step "PASSED (unpacked only, with this machine's libraries)"
    exit 0
fi

# --- The clean root --------------------------------------------------------------------------------------------

[ "$(id -u)" -eq 0 ] || fail "the clean root needs root (or use --extract-only)"
command -v debootstrap >/dev/null || fail "debootstrap is not installed (apt-get install debootstrap, or use --extract-only)"

step "Making a minimal Debian 12 root in $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log" >&2; fail "debootstrap failed (log above)"; }
mount -t proc proc "$root/proc" 2>/dev/null || echo "(no /proc in the root: this machine does not allow the mount)"
inRoot() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

if inRoot sh -c 'command -v vantiko' >/dev/null; then fail "the fresh root already has a vantiko"; fi

echo "Debian $(cat "$root/etc/debian_version"), $(inRoot dpkg-query -f '.\n' -W | wc -l) packages"

step "Installing the package with apt (only its declared dependencies come with it)"
cp "$deb" "$root/tmp/"
inRoot apt-get update -qq
inRoot env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" \
    >"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log" >&2; fail "apt could not install the package"; }
inRoot dpkg -s vantiko | grep -q '^Status: install ok installed' || fail "dpkg does not list vantiko as installed"
echo "installed: $(inRoot dpkg-query -f '${Package} ${Version}\n' -W vantiko), $(inRoot dpkg-query -f '.\n' -W | wc -l) packages now"

step "Checking the installed files"
for path in /usr/bin/vantiko /usr/share/man/man1/vantiko.1.gz /usr/share/applications/vantiko.desktop \
            /usr/share/icons/hicolor/scalable/apps/vantiko.svg /usr/share/icons/hicolor/48x48/apps/vantiko.png \
            /usr/share/doc/vantiko/copyright /usr/share/doc/vantiko/LICENSE.hershey; do
    [ -s "$root$path" ] || fail "$path is missing"
    echo "$path"
done
missing=$(inRoot ldd /usr/bin/vantiko | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found in the clean root: $missing"

step "Running the program in the clean root"
checkProgram /tmp/check.png inRoot
isPng "$root/tmp/check.png" || fail "the scripted run wrote no screenshot"
echo "screenshot /tmp/check.png: $(wc -c <"$root/tmp/check.png") bytes of PNG"

# The window: the program in the clean root opens it on a virtual display of this machine, whose socket is
# lent to the root, and a key script takes it through the model prompt to the signal view and out again.
if command -v Xvfb >/dev/null; then
    step "Opening the window on a virtual display"
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display.txt" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display.txt" ] && break; sleep 0.1; done
    [ -s "$work/display.txt" ] || fail "Xvfb did not start"
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" || fail "cannot lend the display's socket to the root"
    inRoot env DISPLAY=":$(cat "$work/display.txt")" sh -c \
        'cd /tmp && vantiko --virtual-clock --keys="1<wait 2000><shot window.png><Esc>" >/dev/null' \
        2>"$work/window.err" || { cat "$work/window.err" >&2; fail "the windowed run failed"; }
    ! grep -q "no display\|no window" "$work/window.err" || { cat "$work/window.err" >&2; fail "no window opened"; }
    isPng "$root/tmp/window.png" || fail "the windowed run wrote no screenshot"
    echo "the window opened on display :$(cat "$work/display.txt") and the run ended with status 0"
else
    echo "(Xvfb is not installed here: the window is not tried)"
fi

step "Removing the package again"
inRoot apt-get remove -y -qq vantiko >/dev/null 2>&1 || fail "apt could not remove the package"
[ ! -e "$root/usr/bin/vantiko" ] || fail "/usr/bin/vantiko is still there after removal"

step "PASSED: the package installs, runs and is removed on a clean Debian 12 root"
