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
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$(readlink -f "$0")")/../support/x_session.sh"

x_session_arguments "$#" "NRVTRAIN"
x_session_require_tools

nrvtrain=$(readlink -f "$1")
x_session_begin norvane-trainer-window "Output is kept"
x_session_start_xvfb 1024x768

cd "$work"
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}$leak_options" \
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
