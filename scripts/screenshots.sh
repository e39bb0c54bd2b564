#!/usr/bin/env bash
# Makes the README's pictures in docs/images again from scripted runs of the program without a window, so that
# they always show the program as it is. The virtual clock makes every run, and so every picture, repeat exactly.
#
# Usage: scripts/screenshots.sh [PROGRAM [DIRECTORY]]
#   PROGRAM    the program to run (default: build/vantiko, built first)
#   DIRECTORY  where the pictures go (default: docs/images)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
images=${2:-$top/docs/images}
if [ $# -ge 1 ]; then
    program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
else
    cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    ninja -C "$top/build" vantiko >/dev/null
    program="$top/build/vantiko"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$images"

# shot NAME [OPTION...] SCRIPT: runs the program in an empty directory with the key script, which saves the
# screen to NAME.png, and moves the picture into docs/images.
shot() {
    local name=$1
    shift
    local options=("${@:1:$#-1}") keys=${!#}
    rm -rf "$work/run" && mkdir "$work/run"
    (cd "$work/run" && "$program" --headless --virtual-clock "${options[@]}" --keys="${keys//@/$name.png}" \
        >"$work/out.txt" 2>"$work/err.txt") || { cat "$work/err.txt" >&2; echo "$name: the run failed" >&2; exit 1; }
    [ -s "$work/run/$name.png" ] || { echo "$name: no picture was saved" >&2; exit 1; }
    mv "$work/run/$name.png" "$images/$name.png"
    echo "$images/$name.png"
}

# In each script '@' stands for the picture's file name. Model 1 (VANTIKO Ip) shows the whole screen.
shot introduction '<shot @>1<Esc>'                        # the text console with the model prompt
shot signal '1<wait 3000><shot @><Esc>'                   # the trace of the 5.1 Hz sine after a few sweeps
shot spectrum '1F<wait 4000><shot @><Esc>'                # the same signal in the spectrum view
shot setup-menu '1<wait 1000>M<shot @>0<Esc>'             # the setup menu, opened with M
shot hercules --adapter=herc '1<wait 3000><shot @><Esc>'  # the signal view on the monochrome adapter
