# What the window tests share, sourced by them: a virtual X display without a window manager, the program
# started in a window on it, keys typed into the window, and waits that last until what they wait for has
# happened (a window mapped, a title put, a picture saved, a frame shown), however loaded the machine.
# The sourcing script sets $program and has cd'd to its scratch directory; the display is $DISPLAY.

# How long any one wait may take before the test gives up: it bounds a failure, it is no measure of speed.
PATIENCE=${PATIENCE:-120}

for tool in Xvfb xdotool import convert compare identify; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$program" ] || { echo "FAIL: no program $program" >&2; exit 1; }

fail() {
    echo "FAIL: $*" >&2
    [ -f err.txt ] && sed 's/^/  program: /' err.txt >&2
    exit 1
}

# Runs the command until it succeeds, a tenth of a second between tries; fails with the message $2... when it
# has not succeeded within the patience. The command may set $why to say what it saw last.
eventually() {
    local deadline=$((SECONDS + PATIENCE))
    local message=$1
    shift
    why=""
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$message${why:+ ($why)}"
        sleep 0.1
    done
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
displayKnown() {
    [ -s display.txt ] || ! kill -0 "$xvfbPid" 2>/dev/null
}
eventually "Xvfb did not start" displayKnown
[ -s display.txt ] || fail "Xvfb did not start: $(cat xvfb.log)"
export DISPLAY=":$(head -1 display.txt)"

# --- Driving the program --------------------------------------------------------------------------------------

# Starts the program with the given options in the current directory (with the library $PRELOAD preloaded
# into it when that is set), waits for its window to be mapped and to have the keyboard focus, and sets $window.
startProgram() {
    shots=0
    env ${PRELOAD:+LD_PRELOAD="$PRELOAD"} "$program" "$@" >out.txt 2>err.txt &
    programPid=$!
    window=$(timeout "$PATIENCE" xdotool search --sync --onlyvisible --pid "$programPid" 2>/dev/null | head -1)
    [ -n "$window" ] || fail "no window for $*"
    timeout "$PATIENCE" xdotool windowfocus --sync "$window" || fail "the window cannot take the keyboard focus"
}

# Types keys as a person at the keyboard would (XTEST into the focused window).
press() {
    xdotool key --delay 30 "$@"
}

titleIs() {
    why="the title is '$(xdotool getwindowname "$window")'"
    [ "$(xdotool getwindowname "$window")" = "$1" ]
}

# Waits until the window's title is $1.
waitForTitle() {
    eventually "the window title never became '$1'" titleIs "$1"
}

imageSize() {
    identify -format '%wx%h' "$1"
}

# Presses Print Screen and sets $shot to the picture saved, once the program has said so on standard output.
screenshot() {
    shot=$(printf 'vantiko%03d.png' "$shots")
    press Print
    eventually "Print Screen did not save $shot" grep -qx "Screenshot saved to $shot" out.txt
    shots=$((shots + 1))
}

screenIs() {
    screenshot
    why="the screen is $(imageSize "$shot")"
    [ "$(imageSize "$shot")" = "$1" ]
}

# Waits until the saved screen has size $1 (graphics open after the start-up pause).
waitForScreen() {
    eventually "the screen never became $1" screenIs "$1"
}

# True once the program has ended: it is gone, or a zombie waiting for the script to collect its status.
programEnded() {
    local state
    state=$(ps -o stat= -p "$programPid" 2>/dev/null)
    [ -z "$state" ] || [ "${state:0:1}" = Z ]
}

# Presses Esc and expects the program to end with status 0 and no complaint from the X library.
quitProgram() {
    press Escape
    eventually "the program did not end after Esc" programEnded
    local status=0
    wait "$programPid" || status=$?
    programPid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status after Esc"
    ! grep -q "X Error" err.txt || fail "the X library complained as the program ended"
}
