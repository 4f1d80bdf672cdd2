#!/usr/bin/env bash
# nrvtrain in a real SDL window on a virtual X screen (Xvfb), flown by real key events (xdotool):
# the clearance, a moment of flight with the map aircraft on, a screenshot, ESC to the debrief,
# ESC to the menu, ESC to quit; then the results line must say abandoned, with the map used.
#
#   run_trainer_window_test.sh NRVTRAIN
#
# Exit code 0 when every check passed, 1 on the first failure (the folder is kept and named),
# 77 when Xvfb is not installed.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 NRVTRAIN" >&2
  exit 1
fi
if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed, so no window can open (apt-get install xvfb)"
  exit 77
fi
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }

nrvtrain=$(readlink -f "$1")
# The display libraries' own allocations that live to the end, as the editions' window test has
# them, for the sanitizer build.
leak_suppressions=$(dirname "$(readlink -f "$0")")/../window/leak_suppressions.txt
unset "${!NORVANE_@}" SDL_VIDEODRIVER
work=$(mktemp -d "${TMPDIR:-/tmp}/norvane-trainer-window.XXXXXX")
xvfb_pid="" program_pid="" passed=false

cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  if $passed; then rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "Output is kept in $work"
  exit 1
}

# wait_for SECONDS WHAT COMMAND...: runs COMMAND every 0.2 s until it succeeds.
wait_for() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "waited for $what"
    sleep 0.2
  done
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display-number" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 30 "Xvfb to accept clients" test -s "$work/display-number"
export DISPLAY=":$(head -n 1 "$work/display-number")"

cd "$work"
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$leak_suppressions:print_suppressions=0" \
  XDG_DATA_HOME="$work/data" "$nrvtrain" VOR-R045-TO-I60-S4821 >out.txt 2>err.txt &
program_pid=$!

window_found() {
  window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1) || true
  [ -n "$window" ]
}
wait_for 30 "the trainer's window" window_found

# Real key events through the X server's test extension, into the focused window.
press() {
  timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the focus"
  timeout 10 xdotool key --delay 40 "$@" || fail "xdotool could not press $*"
  sleep 0.7
}
press Return   # the clearance: fly
press a KP_6   # the map aircraft on, a half-standard-rate turn
sleep 1
press ctrl+F5  # the window's own screenshot of the flight
wait_for 10 "the screenshot" test -s norvane-001.png
press Escape   # ends the exercise before its task is done: the debrief
press Escape   # the menu
press Escape   # quit

ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for 20 "the trainer to end" ended
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "exit code $status: $(cat err.txt)"
grep -q "Norvane Trainer" out.txt || fail "no closing text: $(cat out.txt)"
results="$work/data/norvane/results.jsonl"
[ "$(wc -l <"$results")" -eq 1 ] || fail "not one results line: $(cat "$results")"
grep -q '"overall":"abandoned"' "$results" || fail "not abandoned: $(cat "$results")"
grep -q '"map_used":true' "$results" || fail "the map aircraft was shown: $(cat "$results")"
passed=true
echo "PASS: nrvtrain in a window, flown by real keys, left its results line"
