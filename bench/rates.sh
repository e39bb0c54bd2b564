#!/usr/bin/env bash
# Runs the program on the real clock in each sweep and view mode for a while, headless and in a window on a
# virtual X display, and prints a table of its --stats line: sweeps, seconds, waveform update rate and
# processor use. Usage: bench/rates.sh PROGRAM [SECONDS] (30 by default). Needs xvfb-run for the window.
set -euo pipefail
program=$1
seconds=${2:-30}
wait="<wait $((seconds * 1000))><Esc>"
# Model Ip (the start-up entry lets the one-second start-up pause go by first); H selects the time per division and two steps of Right give 20 ms/div, the first fast time base;
# three Downs select the hold time and Page Up takes it to 0.
fast='1H<Right><Right><Down><Down><Down><PgUp>'
modes=(
  "start-up settings (100 ms/div, hold 30 ms)|1<wait 1000>"
  "20 ms/div, hold 0|$fast"
  "20 ms/div, hold 0, trigger slope +|1H<Right><Right><Down><Down><Right><Down><PgUp>"
  "DSP X2|${fast}P"
  "DSP X4|${fast}PP"
  "DSP X8|${fast}PPP"
  "DSP X16|${fast}PPPP"
  "Sweep X2|${fast}X"
  "Sweep X5|${fast}XX"
  "spectrum|${fast}F"
  "spectrum, averaging|${fast}B"
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '| %-40s | %-8s | %6s | %7s | %6s | %5s | %5s |\n' mode where sweeps seconds rate cpu "cpu %"
printf '|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..42})" ---------- -------- --------- -------- ------- -------
for entry in "${modes[@]}"; do
  name=${entry%%|*}
  keys=${entry#*|}$wait
  for where in headless window; do
    if [ "$where" = headless ]; then
      line=$("$program" --headless --stats --keys="$keys" 2>&1 >/dev/null | grep '^sweeps=' || true)
    else
      line=$(xvfb-run -a "$program" --stats --keys="$keys" 2>&1 >/dev/null | grep '^sweeps=' || true)
    fi
    # sweeps=N seconds=S rate=R cpu=C
    read -r sweeps secs rate cpu < <(echo "$line" | sed 's/[a-z]*=//g')
    percent=$(awk -v c="$cpu" -v s="$secs" 'BEGIN {printf "%.1f", 100 * c / s}')
    printf '| %-40s | %-8s | %6s | %7s | %6s | %5s | %5s |\n' "$name" "$where" "$sweeps" "$secs" "$rate" "$cpu" "$percent"
  done
done
