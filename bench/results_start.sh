#!/usr/bin/env bash
# The trainer's start and its menu with a results file of 1k, 10k and 100k lines (about 1 KB
# each, as real attempts write them): the time from start to the menu and quitting, the peak
# memory, and one round from the menu to the book and back. Run from the top of the tree after
# a build: bench/results_start.sh [build folder]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=5
rounds=200
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source-path=SCRIPTDIR source=median_time.sh
source "$(dirname "$(readlink -f "$0")")/median_time.sh"

export NORVANE_VIDEO=headless XDG_DATA_HOME="$work"
# One attempt flown and abandoned gives a real results line.
NORVANE_KEYS='300:ENTER 600:ESC 900:ESC 1200:ESC' "$build/nrvtrain" ORIENT-S1 >/dev/null
line=$(head -n 1 "$work/norvane/results.jsonl")
book_rounds=""
at=500
for _ in $(seq "$rounds"); do
  book_rounds+="$at:B $((at + 500)):ESC "
  at=$((at + 1000))
done

printf '%-8s %-12s %-12s %s\n' lines start "peak memory" "menu to book and back"
for lines in 1000 10000 100000; do
  # yes ends by SIGPIPE once head has its lines.
  yes "$line" | head -n "$lines" >"$work/norvane/results.jsonl" || true
  start=$(NORVANE_KEYS='500:ESC' median_ms "$build/nrvtrain")
  peak=$( { NORVANE_KEYS='500:ESC' /usr/bin/time -f %M "$build/nrvtrain" >/dev/null; } 2>&1 |
          tail -n 1)
  with_rounds=$(NORVANE_KEYS="$book_rounds $at:ESC" median_ms "$build/nrvtrain")
  round=$(echo "scale=1; ($with_rounds - $start) / $rounds" | bc)
  printf '%-8s %-12s %-12s %s\n' "$lines" "$start ms" "$((peak / 1024)) MB" "$round ms"
done
