#!/usr/bin/env bash
# Whole-process figures on the headless machine: the whole demonstration, start-up to the end
# of the title screen's first frame, and peak memory. Run from the top of the tree after a
# build: bench/whole_runs.sh [build folder]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=5

# shellcheck source-path=SCRIPTDIR source=median_time.sh
source "$(dirname "$(readlink -f "$0")")/median_time.sh"

cd "$build"
export NORVANE_VIDEO=headless
echo "whole demonstration, headless:       $(NORVANE_KEYS=100:ENTER median_ms ./nrvdemo) ms"
# ESC waiting at the start ends the title screen after its first animation step.
echo "start-up to the first title frame:   $(NORVANE_KEYS=0:ESC median_ms ./nrvdemo) ms"
if [ -x /usr/bin/time ]; then
  peak=$( { NORVANE_KEYS=100:ENTER /usr/bin/time -f %M ./nrvdemo >/dev/null; } 2>&1 | tail -n 1)
  echo "peak memory of the demonstration:    ${peak} kB"
fi
