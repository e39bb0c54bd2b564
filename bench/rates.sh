#!/usr/bin/env bash
# Runs the program on the real clock in each sweep and view mode for a while, headless and in a window on a
# virtual X display, and prints a table of its --stats line: sweeps, seconds, waveform update rate and
# processor use. Usage: bench/rates.sh PROGRAM [SECONDS] (30 by default). Needs xvfb-run for the window.
set -euo pipefail
program=$(realpath "$1")
seconds=${2:-30}
wait="<wait $((seconds * 1000))><Esc>"
source "$(dirname "$0")/modes.sh"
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
