#!/usr/bin/env bash
# Runs the program in a real window on a virtual X display with a sound file as its signal and checks that the
# window's title names the model, the source and its rate. Usage: source_window_xvfb.sh PROGRAM WORKDIR (with
# tone.wav in it, 48000 Hz). Exit status 0 passed, 77 a tool is missing, 1 failed (why on stderr).
set -u

program=$1
work=$2
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
cd "$work" || exit 1

Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>display.txt 2>xvfb.log &
xvfbPid=$!
programPid=""
cleanUp() {
    if [ -n "$programPid" ]; then
        kill "$programPid" 2>/dev/null
        wait "$programPid" 2>/dev/null
    fi
    kill "$xvfbPid" 2>/dev/null
    wait "$xvfbPid" 2>/dev/null
}
trap cleanUp EXIT
for _ in $(seq 100); do
    [ -s display.txt ] && break
    sleep 0.1
done
[ -s display.txt ] || { echo "FAIL: Xvfb did not start: $(cat xvfb.log)" >&2; exit 1; }
export DISPLAY=":$(head -1 display.txt)"

# Starts the program on the file, presses the model key $1 and waits for the title $2; then quits.
expectTitle() {
    "$program" --scale=1 --source=file=tone.wav >out.txt 2>err.txt &
    programPid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$programPid" 2>/dev/null | head -1)
    [ -n "$window" ] || { echo "FAIL: no window: $(cat err.txt)" >&2; exit 1; }
    timeout 10 xdotool windowfocus --sync "$window" || { echo "FAIL: no keyboard focus" >&2; exit 1; }
    xdotool key "$1"
    local title=""
    for _ in $(seq 100); do
        title=$(xdotool getwindowname "$window")
        [ "$title" = "$2" ] && break
        sleep 0.1
    done
    [ "$title" = "$2" ] || { echo "FAIL: the title is '$title', not '$2'" >&2; exit 1; }
    xdotool key Escape
    wait "$programPid" || { echo "FAIL: the program did not end with status 0 after Esc" >&2; exit 1; }
    programPid=""
}

expectTitle 1 "VANTIKO Ip - file tone.wav 48000 Hz"
expectTitle 0 "VANTIKO I - file tone.wav 48000 Hz"
echo "passed"
