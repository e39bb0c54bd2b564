#!/usr/bin/env bash
# Runs the program in real windows on a virtual X display, types keys into them and checks the pictures they
# show: the screen as a 4:3 monitor shows it, whole scales centred, the phosphor only on the monochrome adapter;
# and the title of a window whose signal is a sound file. Usage: window_xvfb.sh PROGRAM WORKDIR, with tone.wav
# (48000 Hz) in WORKDIR. Exit status 0 passed, 77 a tool is missing, 1 failed (why on stderr).
set -u

program=$1
work=$2
for tool in Xvfb xdotool import convert compare identify; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
cd "$work" || exit 1
[ -x "$program" ] || { echo "FAIL: no program $program" >&2; exit 1; }

fail() {
    echo "FAIL: $*" >&2
    [ -f err.txt ] && sed 's/^/  program: /' err.txt >&2
    exit 1
}

# --- The virtual display --------------------------------------------------------------------------------------

Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp 5>display.txt 2>xvfb.log &
xvfbPid=$!
programPid=""
# The program goes first, while it still has its display to close the window on.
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
[ -s display.txt ] || fail "Xvfb did not start: $(cat xvfb.log)"
export DISPLAY=":$(head -1 display.txt)"

# --- Driving the program --------------------------------------------------------------------------------------

# Starts the program with the given options in the current directory and finds its window.
startProgram() {
    shots=0
    "$program" "$@" >out.txt 2>err.txt &
    programPid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$programPid" 2>/dev/null | head -1)
    [ -n "$window" ] || fail "no window for $*"
    timeout 10 xdotool windowfocus --sync "$window" || fail "the window cannot take the keyboard focus"
}

# Types keys as a person at the keyboard would (XTEST into the focused window).
press() {
    xdotool key --delay 30 "$@"
}

# Waits until the window's title is $1.
waitForTitle() {
    for _ in $(seq 50); do
        [ "$(xdotool getwindowname "$window")" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the window title stayed '$(xdotool getwindowname "$window")', not '$1'"
}

windowSize() {
    xdotool getwindowgeometry "$window" | awk '/Geometry:/ {print $2}'
}

imageSize() {
    identify -format '%wx%h' "$1"
}

# Presses Print Screen and sets $shot to the picture saved, after the program said so on standard output.
screenshot() {
    shot=$(printf 'vantiko%03d.png' "$shots")
    press Print
    for _ in $(seq 50); do
        grep -qx "Screenshot saved to $shot" out.txt && break
        sleep 0.1
    done
    grep -qx "Screenshot saved to $shot" out.txt || fail "Print Screen did not save $shot: $(cat out.txt)"
    shots=$((shots + 1))
}

# Presses Print Screen until the saved screen has size $1 (graphics open after the start-up pause).
waitForScreen() {
    for _ in $(seq 30); do
        screenshot
        [ "$(imageSize "$shot")" = "$1" ] && return 0
        sleep 0.3
    done
    fail "the screen never became $1 (last $(imageSize "$shot"))"
}

# Takes a picture of what the window shows into $1, once the window has had time to present.
capture() {
    sleep 0.4
    import -window "$window" "$1" || fail "cannot take a picture of the window"
}

# Fails unless pictures $1 and $2 differ in under $3 percent of their pixels (colours within 8 % count as equal).
expectAlike() {
    local differing total
    differing=$(compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1)
    total=$(identify -format '%[fx:w*h]' "$1")
    awk -v d="$differing" -v t="$total" -v p="$3" 'BEGIN {exit !(d + 0 < t * p / 100)}' ||
        fail "$1 and $2 differ in $differing of $total pixels"
}

# Fails unless the drawn part (everything not of the corner colour) of window picture $1 lies where the drawn
# part of screen picture $2 falls when the screen fills the rectangle ($3, $4) $5 x $6 of the window.
expectContentPlaced() {
    local seen screen
    seen=$(convert "$1" -format '%@' info:)
    screen="$(convert "$2" -format '%@' info:) $(identify -format '%w %h' "$2")"
    awk -v seen="$seen" -v screen="$screen" -v x="$3" -v y="$4" -v w="$5" -v h="$6" 'BEGIN {
        split(screen, s, /[x+ ]/); split(seen, v, /[x+]/)
        sx = w / s[5]; sy = h / s[6]
        want[1] = s[1] * sx; want[2] = s[2] * sy; want[3] = x + s[3] * sx; want[4] = y + s[4] * sy
        for (i = 1; i <= 4; i++) if (v[i] - want[i] > 3 || want[i] - v[i] > 3) exit 1
    }' || fail "the window shows the drawing at $seen; the screen's $screen placed in ${5}x$6+$3+$4 wants otherwise"
}

# Fails unless every colour of picture $1 is one of the given #RRGGBB colours, and all of them appear.
expectColours() {
    local picture=$1
    shift
    local found wanted
    found=$(convert "$picture" -unique-colors txt: | grep -o '#[0-9A-F]\{6\}' | sort | tr '\n' ' ')
    wanted=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    [ "$found" = "$wanted" ] || fail "$picture has the colours $found, wanted $wanted"
}

# Fails unless picture $1 is drawn in shades of the green phosphor (0x41FF00) alone, and not all black.
expectGreenShades() {
    convert "$1" -unique-colors -depth 8 txt: | awk -F'[(),]' '
        /^#/ {next}
        {r = $3 + 0; g = $4 + 0; b = $5 + 0; d = r * 255 - g * 65; if (d < 0) d = -d
         if (b != 0 || d > 510) bad = 1; if (g > 0) lit = 1}
        END {exit bad || !lit}' || fail "$1 is not in shades of green: $(convert "$1" -unique-colors txt:)"
}

# Presses Esc and expects the program to end with status 0.
quitProgram() {
    press Escape
    local status=0
    for _ in $(seq 50); do
        kill -0 "$programPid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$programPid" || status=$?
    programPid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status after Esc"
}

# --- A colour monitor at one to one: 640x480 square pixels, the 720-dot text console squeezed to 4:3 ----------

mkdir -p vga && cd vga || exit 1
startProgram --scale=1
[ "$(windowSize)" = "640x480" ] || fail "vga at scale 1 opened a $(windowSize) window"
waitForTitle "vantiko"
capture console.png
screenshot
expectContentPlaced console.png "$shot" 0 0 640 480
press 1
waitForTitle "VANTIKO Ip"
waitForScreen 640x480
press space
sleep 0.3
screenshot
capture graphics.png
[ "$(imageSize graphics.png)" = "640x480" ] || fail "the window shows $(imageSize graphics.png)"
expectAlike graphics.png "$shot" 1

# A larger window shows the screen at the largest whole scale that fits, centred on black.
xdotool windowmove "$window" 0 0 windowsize "$window" 1000 900
capture resized.png
[ "$(imageSize resized.png)" = "1000x900" ] || fail "the resized window is $(imageSize resized.png)"
convert resized.png -crop 640x480+180+210 +repage centre.png
expectAlike centre.png "$shot" 1
convert resized.png -fill black -draw 'rectangle 180,210 819,689' -format '%[max]' info: >border.txt
[ "$(cat border.txt)" = "0" ] || fail "the border around the centred screen is not black"
quitProgram
cd ..

# --- A colour monitor at twice the size: 640x350 stretched upright to fill 1280x960 ---------------------------

mkdir -p ega && cd ega || exit 1
startProgram --adapter=ega --scale=2
[ "$(windowSize)" = "1280x960" ] || fail "ega at scale 2 opened a $(windowSize) window"
capture console.png
screenshot
expectContentPlaced console.png "$shot" 280 210 720 540
press 0
waitForTitle "VANTIKO I"
waitForScreen 640x350
press space
sleep 0.3
screenshot
capture graphics.png
convert "$shot" -filter point -resize '1280x960!' expected.png
expectAlike graphics.png expected.png 2
quitProgram
cd ..

# --- The monochrome monitor with a green phosphor; its screenshots stay black and white -----------------------

mkdir -p herc && cd herc || exit 1
startProgram --adapter=herc --phosphor=green --scale=1
[ "$(windowSize)" = "720x540" ] || fail "herc at scale 1 opened a $(windowSize) window"
capture console.png
expectGreenShades console.png
press 0
waitForScreen 720x348
press space
sleep 0.3
screenshot
capture graphics.png
expectColours "$shot" '#000000' '#FFFFFF'
expectColours graphics.png '#000000' '#41FF00'
convert "$shot" -fill '#41FF00' -opaque white -filter point -resize '720x540!' expected.png
expectAlike graphics.png expected.png 2
quitProgram
cd ..

# --- A sound file as the signal: the title names the model, the source and its rate --------------------------

mkdir -p source && cd source || exit 1
cp ../tone.wav . || fail "no tone.wav to play"
startProgram --scale=1 --source=file=tone.wav
press 1
waitForTitle "VANTIKO Ip - file tone.wav 48000 Hz"
quitProgram
cd ..

echo "passed"
