#!/usr/bin/env bash
# Runs programs in a window, each on a virtual X display of its own, in the modes of windowModes (bench/modes.sh)
# and prints per mode the program's processor use (its --stats line) beside the X server's over the same run,
# every program in turn within each round so that the machine's load falls on all alike, and the medians of
# the rounds at the end. With STRACE=1 each run also counts the program's system calls (strace -c -f) and prints
# them per second, in place of the X server's share, which strace would distort. With HEADLESS=1 the programs
# run without a window (the X server's column is then 0).
# Usage: bench/window.sh SECONDS ROUNDS PROGRAM... Needs Xvfb (and strace for STRACE=1).
set -euo pipefail
seconds=$1
rounds=$2
shift 2
programs=()
for p in "$@"; do programs+=("$(realpath "$p")"); done
source "$(dirname "$0")/modes.sh"
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
ticks=$(getconf CLK_TCK)

# The processor time of a process so far, in clock ticks (user and system).
processTicks() {
    awk '{print $14 + $15}' "/proc/$1/stat"
}

# Runs program $1 with keys $2 on a fresh virtual display; prints "sweeps seconds rate cpu xcpu-or-calls".
measure() {
    if [ "${HEADLESS:-0}" = 1 ]; then
        line=$("$1" --headless --stats --keys="$2" 2>&1 >/dev/null | grep '^sweeps=' || true)
        echo "$(echo "$line" | sed 's/[a-z]*=//g') 0"
        return
    fi
    rm -f display.txt
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>display.txt 2>/dev/null &
    xvfb=$!
    until [ -s display.txt ]; do sleep 0.05; done
    local before after line calls=""
    before=$(processTicks "$xvfb")
    if [ "${STRACE:-0}" = 1 ]; then
        line=$(DISPLAY=:$(cat display.txt) strace -c -f -o calls.txt "$1" --stats --keys="$2" 2>&1 >/dev/null |
               grep '^sweeps=' || true)
        calls=$(awk '/^-+ / {n++} n == 1 && $0 !~ /^-/ {sum += $4} END {print sum}' calls.txt)
    else
        line=$(DISPLAY=:$(cat display.txt) "$1" --stats --keys="$2" 2>&1 >/dev/null | grep '^sweeps=' || true)
    fi
    after=$(processTicks "$xvfb")
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
    read -r sweeps secs rate cpu < <(echo "$line" | sed 's/[a-z]*=//g')
    if [ -n "$calls" ]; then
        echo "$sweeps $secs $rate $cpu $(awk -v c="$calls" -v s="$secs" 'BEGIN {printf "%.0f", c / s}')"
    else
        echo "$sweeps $secs $rate $cpu $(awk -v t=$((after - before)) -v k="$ticks" 'BEGIN {printf "%.2f", t / k}')"
    fi
}

column=$([ "${STRACE:-0}" = 1 ] && echo "calls/s" || echo "X cpu %")
printf '| %-42s | %-5s | %5s | %6s | %6s | %5s | %7s |\n' mode prog round sweeps rate "cpu %" "$column"
printf '|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..44})" ------- ------- -------- -------- ------- ---------
: >results.txt
for round in $(seq "$rounds"); do
  for entry in "${windowModes[@]}"; do
    name=${entry%%|*}
    keys="${entry#*|}<wait $((seconds * 1000))><Esc>"
    for i in "${!programs[@]}"; do
      read -r sweeps secs rate cpu last < <(measure "${programs[$i]}" "$keys")
      percent=$(awk -v c="$cpu" -v s="$secs" 'BEGIN {printf "%.2f", 100 * c / s}')
      [ "${STRACE:-0}" = 1 ] || last=$(awk -v c="$last" -v s="$secs" 'BEGIN {printf "%.2f", 100 * c / s}')
      printf '| %-42s | %5s | %5s | %6s | %6s | %5s | %7s |\n' "$name" "$((i + 1))" "$round" "$sweeps" "$rate" \
        "$percent" "$last"
      echo "$name|$((i + 1))|$percent|$last" >>results.txt
    done
  done
done

echo
echo "Medians of $rounds rounds:"
printf '| %-42s | %-5s | %5s | %7s |\n' mode prog "cpu %" "$column"
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..44})" ------- ------- ---------
median() {
  sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
for entry in "${windowModes[@]}"; do
  name=${entry%%|*}
  for i in "${!programs[@]}"; do
    rows=$(awk -F'|' -v n="$name" -v p=$((i + 1)) '$1 == n && $2 == p' results.txt)
    printf '| %-42s | %5s | %5s | %7s |\n' "$name" "$((i + 1))" "$(echo "$rows" | cut -d'|' -f3 | median)" \
      "$(echo "$rows" | cut -d'|' -f4 | median)"
  done
done
