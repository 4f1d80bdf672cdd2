#!/usr/bin/env bash
# What the window shows is the frame, pixel for pixel, after a flight in which only the changed
# parts were sent: nrvdemo turns in every pass (the heading card, the needles and the aircraft
# all move), is paused, and the window read back from the X server must match the program's own
# Ctrl+F5 screenshot of the same frame in every pixel. The screen is large enough for the window
# to open at twice the size, so each frame pixel is drawn as a block, and on EGA the 350 rows are
# stretched to 4:3 unevenly.
#
#   window_picture_test.sh NRVDEMO NRVSCRIPT X_WINDOW_TOOL PICTURE_PROBE
#
# Exit code 0 when every check passed, 1 on the first failure (the folder is kept and named),
# 77 when Xvfb is not installed.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$(readlink -f "$0")")/../support/x_session.sh"

x_session_arguments "$#" "NRVDEMO NRVSCRIPT X_WINDOW_TOOL PICTURE_PROBE"
x_session_require_tools

nrvdemo=$(readlink -f "$1") nrvscript=$(readlink -f "$2") x_window=$(readlink -f "$3")
probe=$(readlink -f "$4")

x_session_begin norvane-window-picture "Pictures and output are kept"
x_session_start_xvfb 1600x1200

# Thrust up, then a degree of turn a pass for the rest of the flight.
cat >"$work/flight.nrs" <<'SCRIPT'
8 x35
6 x10
wait 120s
SCRIPT
"$nrvscript" build "$work/flight.nrs" -o "$work/DEMO.NRV" >/dev/null


# same_picture FRAME_SIZE SHOT: the window, captured now, shows SHOT in every pixel.
same_picture() {
  "$x_window" capture "$window" "$program_dir/window.ppm" 2>"$work/capture.err" || {
    seen="$(cat "$work/capture.err")"
    return 1
  }
  local answers
  answers=$("$probe" "$program_dir/window.ppm" "$1" "differs:$2" window | tr '\n' ' ')
  seen="  pixels differing, window size: $answers"
  [ "$answers" = "0 1280x960 " ]
}

# check ADAPTER FRAME_SIZE: a turning flight on that adapter, paused and compared.
check() {
  program_name="nrvdemo-$1"
  program_dir="$work/$program_name"
  mkdir -p "$program_dir"
  cd "$program_dir"
  cp "$work/DEMO.NRV" .
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}$leak_options" NORVANE_ADAPTER=$1 \
    NORVANE_KEYS=300:ENTER "$nrvdemo" >stdout.txt 2>stderr.txt &
  program_pid=$!
  wait_for 30 "the $program_name window to appear" find_window
  # Long enough for the card to turn through a good part of a circle.
  sleep 3
  press_keys Pause
  wait_for 10 "the title to say paused" title_is "Norvane Lesson - paused"
  press_keys ctrl+F5
  wait_for 15 "Ctrl+F5 to write norvane-001.png" "$probe" norvane-001.png size >/dev/null
  wait_for 10 "the window to show the paused frame" same_picture "$2" norvane-001.png
  echo "$program_name: the window shows the paused frame in every pixel"
  # Keys typed during a pause wait for its end.
  press_keys Pause Escape
  wait_for 10 "$program_name to end" bash -c "! kill -0 $program_pid 2>/dev/null"
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "$program_name ended with exit code $code: $(cat stderr.txt)"
}

check vga 640x480
check ega 640x350
passed=true
echo "PASS"
