#!/usr/bin/env bash
# Quits the program in a real window on a virtual X display again and again, on every adapter, and expects it
# to end with status 0 each time: also with its second display connection held back until it closes (xhold),
# so that anything the program sends there reaches the server only after the window is destroyed.
# Usage: quit_xvfb.sh PROGRAM WORKDIR XHOLD [ROUNDS]. Exit status 0 passed, 77 a tool is missing, 1 failed.
set -u

program=$1
work=$2
xhold=$3
rounds=${4:-2}
cd "$work" || exit 1
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
[ -f "$xhold" ] || fail "no preload library $xhold"

# Starts the program on the adapter, chooses model 0, waits for its graphics screen and quits with Esc.
quitRound() {
    local adapter=$1 screen=$2
    rm -f vantiko*.png
    startProgram --adapter="$adapter" --scale=1
    press 0
    waitForScreen "$screen"
    quitProgram
}

for round in $(seq "$rounds"); do
    for adapter in vga:640x480 ega:640x350 herc:720x348; do
        quitRound "${adapter%%:*}" "${adapter#*:}"
        PRELOAD=$xhold quitRound "${adapter%%:*}" "${adapter#*:}"
        grep -q "^xhold: holding back" err.txt || fail "the second display connection was not held back"
    done
done
echo "passed: $((rounds * 6)) quits"
