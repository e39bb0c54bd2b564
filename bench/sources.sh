#!/usr/bin/env bash
# Runs the program on the real clock with real sources for a while, side by side, and prints a table of its
# --stats line: live capture through SDL's disk audio driver from a FIFO that a generator keeps full (a 1 kHz
# sine at half scale, no sound server needed), and a sound file; at hold 0 on 1 ms/div and 250 us/div,
# headless and in a window on a virtual X display. Usage: bench/sources.sh PROGRAM [SECONDS] (600 by default).
# Needs python3, and xvfb-run for the window.
set -euo pipefail
program=$(realpath "$1")
seconds=${2:-600}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

# Frames of a 1 kHz sine at half scale on the left and silence on the right, as native floats, for ever.
generate() {
  python3 -c '
import math, struct, sys
rate = int(sys.argv[1])
second = b"".join(struct.pack("=ff", 0.5 * math.sin(2 * math.pi * 1000 * n / rate), 0.0) for n in range(rate))
out = open(sys.argv[2], "wb", buffering=0)
while True:
    out.write(second)' "$@" 2>/dev/null || true
}

# A sound file of ten seconds: 192 kHz stereo, 16 bits, the same sine on the left.
python3 -c '
import math, struct, sys
rate, frames = 192000, 1920000
data = b"".join(struct.pack("<hh", round(16383 * math.sin(2 * math.pi * 1000 * n / rate)), 0) for n in range(frames))
header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 2, rate, rate * 4, 4, 16)
open(sys.argv[1], "wb").write(header + b"data" + struct.pack("<I", len(data)) + data)' "$work/tone192k.wav"

# H selects the time per division, Right makes it faster, three Downs reach the hold time and Page Up takes it to 0.
ms1='1H<Right><Right><Right><Right><Right><Right><Down><Down><Down><PgUp>'
us250='1H<Right><Right><Right><Right><Right><Right><Right><Right><Down><Down><Down><PgUp>'
runs=(
  "audio 48 kHz|1 ms/div, hold 0|headless|48000|$ms1"
  "audio 48 kHz|1 ms/div, hold 0|window|48000|$ms1"
  "audio 192 kHz|1 ms/div, hold 0|headless|192000|$ms1"
  "audio 192 kHz|250 us/div, hold 0|headless|192000|$us250"
  "file 192 kHz stereo|1 ms/div, hold 0|headless|file|$ms1"
  "file 192 kHz stereo|250 us/div, hold 0|headless|file|$us250"
)
for i in "${!runs[@]}"; do
  IFS='|' read -r source mode where rate keys <<<"${runs[$i]}"
  dir=$work/run$i
  mkdir -p "$dir"
  args=(--stats "--keys=$keys<wait $((seconds * 1000))><Esc>")
  if [ "$rate" = file ]; then
    args+=("--source=file=$work/tone192k.wav")
  else
    mkfifo "$dir/feed"
    generate "$rate" "$dir/feed" &
    args+=(--source=audio "--rate=$rate")
  fi
  (
    cd "$dir"
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$dir/feed"
    if [ "$where" = headless ]; then
      "$program" --headless "${args[@]}" >/dev/null 2>stderr.txt
    else
      xvfb-run -a "$program" "${args[@]}" >/dev/null 2>stderr.txt
    fi
  ) &
done
wait $(jobs -p | tail -n ${#runs[@]}) 2>/dev/null || true

printf '| %-20s | %-18s | %-8s | %6s | %7s | %5s | %5s | %5s | %7s |\n' source mode where sweeps seconds rate cpu "cpu %" dropped
printf '|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n' ---------------------- -------------------- ---------- -------- --------- ------- ------- ------- ---------
for i in "${!runs[@]}"; do
  IFS='|' read -r source mode where rate keys <<<"${runs[$i]}"
  line=$(grep '^sweeps=' "$work/run$i/stderr.txt" || echo "sweeps=? seconds=? rate=? cpu=? dropped=?")
  read -r sweeps secs rate cpu dropped < <(echo "$line" | sed 's/[a-z]*=//g')
  percent=$(awk -v c="$cpu" -v s="$secs" 'BEGIN {if (s > 0) printf "%.1f", 100 * c / s; else print "?"}')
  printf '| %-20s | %-18s | %-8s | %6s | %7s | %5s | %5s | %5s | %7s |\n' "$source" "$mode" "$where" "$sweeps" "$secs" "$rate" "$cpu" "$percent" "$dropped"
done
