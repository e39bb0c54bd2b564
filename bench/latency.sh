#!/usr/bin/env bash
# Measures how long a key typed into the program's window takes to show on the X display, on a virtual display
# at one to one, with the sweep running at the start-up settings and at 20 ms/div with hold 0.
# Usage: bench/latency.sh PROGRAM KEYLATENCY [TRIALS]. Needs xvfb-run.
set -euo pipefail
program=$1
meter=$2
trials=${3:-200}
settings=(
  "start-up settings (100 ms/div, hold 30 ms)|1"
  "20 ms/div, hold 0|1H<Right><Right><Down><Down><Down><PgUp>"
)
for entry in "${settings[@]}"; do
  name=${entry%%|*}
  keys=${entry#*|}
  echo "$name:"
  xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
    "$1" --scale=1 --keys="$2" >/dev/null 2>&1 &
    program=$!
    sleep 3
    "$3" "$4"
    status=$?
    kill $program
    wait $program 2>/dev/null
    exit $status' latency "$program" "$keys" "$meter" "$trials"
done
