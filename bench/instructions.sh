#!/usr/bin/env bash
# Counts the instructions of one sweep in each sweep and view mode with callgrind, headless on the virtual clock,
# so that every run gives the same count however busy the machine is. Each mode runs twice, for SECONDS and for
# twice as long on the virtual clock; the difference of the instructions over the difference of the sweeps leaves
# out start-up and shutdown. Usage: bench/instructions.sh PROGRAM [SECONDS] (10 by default). Needs valgrind.
set -euo pipefail
program=$(realpath "$1")
seconds=${2:-10}
source "$(dirname "$0")/modes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Prints the instructions and the sweeps of one run of the keys, then the given milliseconds, then Esc.
countRun() {
  local log
  log=$(valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$program" --headless --stats \
    --virtual-clock --keys="$1<wait $2><Esc>" 2>&1 >/dev/null)
  echo "$(echo "$log" | sed -n 's/.*Collected : \([0-9]*\).*/\1/p') $(echo "$log" | sed -n 's/^sweeps=\([0-9]*\).*/\1/p')"
}

printf '| %-40s | %6s | %12s |\n' mode sweeps "per sweep"
printf '|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..42})" -------- --------------
for entry in "${modes[@]}"; do
  name=${entry%%|*}
  keys=${entry#*|}
  read -r shortInstructions shortSweeps < <(countRun "$keys" $((seconds * 1000)))
  read -r longInstructions longSweeps < <(countRun "$keys" $((2 * seconds * 1000)))
  sweeps=$((longSweeps - shortSweeps))
  printf '| %-40s | %6s | %12s |\n' "$name" "$sweeps" "$(((longInstructions - shortInstructions) / sweeps))"
done
