#!/usr/bin/env bash
# Runs the program in real windows on a virtual X display, types keys into them and checks the pictures they
# show: the screen as a 4:3 monitor shows it, whole scales centred, the phosphor only on the monochrome adapter;
# and the title of a window whose signal is a sound file. Every check is retried on fresh pictures until the
# window shows what it should, since a frame reaches the window a moment after the screen changed.
# Usage: window_xvfb.sh PROGRAM WORKDIR, with tone.wav (48000 Hz) in WORKDIR. Exit status 0 passed, 77 a tool
# is missing, 1 failed (why on stderr).
set -u

program=$1
work=$2
cd "$work" || exit 1
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

windowSize() {
    xdotool getwindowgeometry "$window" | awk '/Geometry:/ {print $2}'
}

# Takes a picture of what the window shows into $1.
capture() {
    import -window "$window" "$1" 2>/dev/null
}

# True when pictures $1 and $2 differ in under $3 percent of their pixels (colours within 8 % count as equal).
alike() {
    local differing total
    differing=$(compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1)
    total=$(identify -format '%[fx:w*h]' "$1")
    why="$1 and $2 differ in $differing of $total pixels"
    awk -v d="$differing" -v t="$total" -v p="$3" 'BEGIN {exit !(d + 0 < t * p / 100)}'
}

# True when the drawn part (everything not of the corner colour) of window picture $1 lies where the drawn part
# of screen picture $2 falls when the screen fills the rectangle ($3, $4) $5 x $6 of the window.
contentPlaced() {
    local seen screen
    seen=$(convert "$1" -format '%@' info:)
    screen="$(convert "$2" -format '%@' info:) $(identify -format '%w %h' "$2")"
    why="the window shows the drawing at $seen; the screen's $screen placed in ${5}x$6+$3+$4 wants otherwise"
    awk -v seen="$seen" -v screen="$screen" -v x="$3" -v y="$4" -v w="$5" -v h="$6" 'BEGIN {
        split(screen, s, /[x+ ]/); split(seen, v, /[x+]/)
        sx = w / s[5]; sy = h / s[6]
        want[1] = s[1] * sx; want[2] = s[2] * sy; want[3] = x + s[3] * sx; want[4] = y + s[4] * sy
        for (i = 1; i <= 4; i++) if (v[i] - want[i] > 3 || want[i] - v[i] > 3) exit 1
    }'
}

# True when every colour of picture $1 is one of the given #RRGGBB colours, and all of them appear.
coloursAre() {
    local picture=$1
    shift
    local found wanted
    found=$(convert "$picture" -unique-colors txt: | grep -o '#[0-9A-F]\{6\}' | sort | tr '\n' ' ')
    wanted=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    why="$picture has the colours $found, wanted $wanted"
    [ "$found" = "$wanted" ]
}

# True when picture $1 is drawn in shades of the green phosphor (0x41FF00) alone, and not all black.
greenShades() {
    why="$1 is not in shades of green: $(convert "$1" -unique-colors txt: | tr '\n' ' ')"
    convert "$1" -unique-colors -depth 8 txt: | awk -F'[(),]' '
        /^#/ {next}
        {r = $3 + 0; g = $4 + 0; b = $5 + 0; d = r * 255 - g * 65; if (d < 0) d = -d
         if (b != 0 || d > 510) bad = 1; if (g > 0) lit = 1}
        END {exit bad || !lit}'
}

# True when the window shows screen picture $1 filling the rectangle ($2, $3) $4 x $5 of it.
showsPlaced() {
    capture console.png && contentPlaced console.png "$@"
}

# True when a fresh screenshot, stretched to $1 (the window's size), and the window's picture are alike within
# $2 percent.
showsScreen() {
    screenshot
    capture graphics.png || return 1
    why="the window shows $(imageSize graphics.png)"
    [ "$(imageSize graphics.png)" = "$1" ] || return 1
    convert "$shot" -filter point -resize "$1!" expected.png
    alike graphics.png expected.png "$2"
}

# True when the window, of size $1, shows a fresh screenshot stretched to $4 x $5 at ($2, $3) on black.
showsCentred() {
    screenshot
    capture window.png || return 1
    why="the window is $(imageSize window.png)"
    [ "$(imageSize window.png)" = "$1" ] || return 1
    convert window.png -crop "$4x$5+$2+$3" +repage centre.png
    convert "$shot" -filter point -resize "$4x$5!" expected.png
    alike centre.png expected.png 1 || return 1
    why="the border around the centred screen is not black"
    [ "$(convert window.png -fill black -draw "rectangle $2,$3 $(($2 + $4 - 1)),$(($3 + $5 - 1))" \
        -format '%[max]' info:)" = "0" ]
}

windowPlace() {
    xdotool getwindowgeometry "$window" | awk '/Position:/ {p = $2} /Geometry:/ {g = $2} END {print p " " g}'
}

placeIs() {
    why="it is at $(windowPlace)"
    [ "$(windowPlace)" = "$1" ]
}

# --- A colour monitor at one to one: 640x480 square pixels, the 720-dot text console squeezed to 4:3 ----------

mkdir -p vga && cd vga || exit 1
startProgram --scale=1
[ "$(windowSize)" = "640x480" ] || fail "vga at scale 1 opened a $(windowSize) window"
waitForTitle "vantiko"
screenshot
eventually "the window does not show the console" showsPlaced "$shot" 0 0 640 480
press 1
waitForTitle "VANTIKO Ip"
waitForScreen 640x480
press space
eventually "the window does not show the screen" showsScreen 640x480 1

# Alt+Enter fills the display, twice the screen's size centred on black, and gives the window back its place,
# size and picture, although no window manager runs here to carry out full screen.
place=$(windowPlace)
press alt+Return
eventually "full screen does not cover the display" placeIs "0,0 1600x1200"
eventually "full screen does not show the screen centred" showsCentred 1600x1200 160 120 1280 960
press alt+Return
eventually "the window did not come back to $place" placeIs "$place"
eventually "the window does not show the screen after full screen" showsScreen 640x480 1

# A larger window shows the screen at the largest whole scale that fits, centred on black.
xdotool windowmove "$window" 0 0 windowsize "$window" 1000 900
eventually "the resized window does not show the screen centred" showsCentred 1000x900 180 210 640 480
quitProgram
cd ..

# --- A colour monitor at twice the size: 640x350 stretched upright to fill 1280x960 ---------------------------

mkdir -p ega && cd ega || exit 1
startProgram --adapter=ega --scale=2
[ "$(windowSize)" = "1280x960" ] || fail "ega at scale 2 opened a $(windowSize) window"
screenshot
eventually "the window does not show the console" showsPlaced "$shot" 280 210 720 540
press 0
waitForTitle "VANTIKO I"
waitForScreen 640x350
press space
eventually "the window does not show the screen stretched" showsScreen 1280x960 2
quitProgram
cd ..

# --- The monochrome monitor with a green phosphor; its screenshots stay black and white -----------------------

mkdir -p herc && cd herc || exit 1
startProgram --adapter=herc --phosphor=green --scale=1
[ "$(windowSize)" = "720x540" ] || fail "herc at scale 1 opened a $(windowSize) window"
greenConsole() {
    capture console.png && greenShades console.png
}
eventually "the console is not in the phosphor's colour" greenConsole
press 0
waitForScreen 720x348
press space
greenScreen() {
    screenshot
    capture graphics.png || return 1
    coloursAre "$shot" '#000000' '#FFFFFF' && coloursAre graphics.png '#000000' '#41FF00' || return 1
    convert "$shot" -fill '#41FF00' -opaque white -filter point -resize '720x540!' expected.png
    alike graphics.png expected.png 2
}
eventually "the window does not show the screen in the phosphor's colour" greenScreen
quitProgram
cd ..

# --- Full screen from the start, and the window it leaves at the size it would have opened at -----------------

mkdir -p full && cd full || exit 1
startProgram --adapter=ega --scale=1 --fullscreen
eventually "--fullscreen does not cover the display" placeIs "0,0 1600x1200"
screenshot
eventually "full screen does not show the console" showsPlaced "$shot" 80 60 1440 1080
press alt+Return
eventually "the window did not leave full screen centred at scale 1" placeIs "480,360 640x480"
eventually "the window does not show the console after full screen" showsPlaced "$shot" 0 0 640 480
press 0
waitForScreen 640x350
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
