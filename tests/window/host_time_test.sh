#!/usr/bin/env bash
# The window's host keys for time, with real key events on a virtual X screen (Xvfb): Pause
# freezes the picture and the flight, and Ctrl+F12 and Ctrl+F11 double and halve the pace, each
# shown in the window title. The flight is straight and level at a known thrust, so how far the
# aircraft got between two of the window's own Ctrl+F5 screenshots tells how much machine time
# passed.
#
#   host_time_test.sh NRVDEMO NRVSIM NRVSCRIPT PICTURE_PROBE
#
# Exit code 0 when every check passed, 1 on the first failure (the folder is kept and named),
# 77 when Xvfb is not installed.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$(readlink -f "$0")")/../support/x_session.sh"

x_session_arguments "$#" "NRVDEMO NRVSIM NRVSCRIPT PICTURE_PROBE"
x_session_require_tools

nrvdemo=$(readlink -f "$1") nrvsim=$(readlink -f "$2") nrvscript=$(readlink -f "$3")
probe=$(readlink -f "$4")
# The screenshots' times are what the pace checks compare, so each is taken up promptly.
wait_interval=0.1

x_session_begin norvane-host-time "Pictures and output are kept"
x_session_start_xvfb 1024x768

# Thrust 0.2 at heading 270: the aircraft moves 20 map pixels to the right every second of
# machine time at the default 100 passes a second, which leaves room on the map for the whole
# test.
cat >"$work/flight.nrs" <<'SCRIPT'
8 x20
wait 120s
SCRIPT
"$nrvscript" build "$work/flight.nrs" -o "$work/DEMO.NRV" >/dev/null

# start NAME BINARY: runs the program in a folder of its own (with the flight as its DEMO.NRV),
# ENTER typed on the title screen by machine time.
start() {
  program_name=$1
  mkdir -p "$work/$1"
  cd "$work/$1"
  cp "$work/DEMO.NRV" .
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}$leak_options" NORVANE_KEYS=300:ENTER "$2" \
    >stdout.txt 2>stderr.txt &
  program_pid=$!
  shots=0
  wait_for 30 "the $1 window to appear" find_window
}

# finish: ESC ends the program with exit code 0, every Ctrl+F5 confirmed on stderr.
finish() {
  press_keys Escape
  wait_for 10 "$program_name to end" bash -c "! kill -0 $program_pid 2>/dev/null"
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "$program_name ended with exit code $code: $(cat stderr.txt)"
  [ "$(grep -c '^norvane: screenshot saved as ' stderr.txt)" -eq "$shots" ] ||
    fail "not every Ctrl+F5 was confirmed on stderr: $(cat stderr.txt)"
  ! grep -qv '^norvane: screenshot saved as ' stderr.txt || fail "stderr: $(cat stderr.txt)"
  echo "$program_name ended; every Ctrl+F5 was confirmed with its file on stderr"
}

expect_title() {
  wait_for 10 "the title '$1' (it reads '$(xdotool getwindowname "$window")')" title_is "$1"
  echo "the title reads '$1'"
}

shots=0
shot=""
# screenshot: Ctrl+F5; sets $shot once the file is complete.
screenshot() {
  shots=$((shots + 1))
  shot=$(printf 'norvane-%03d.png' "$shots")
  press_keys ctrl+F5
  wait_for 15 "Ctrl+F5 to write $shot" "$probe" "$shot" size >/dev/null 2>&1
}

# The aircraft's outline (colour 12) on the map in a picture: its x.
aircraft_x() {
  local centre
  centre=$("$probe" "$1" "centre:12:1,1,638,254") || fail "no aircraft in $1"
  echo "${centre%% *}"
}

# travel SECONDS: sets $moved to how far the aircraft moves in a second of real time, over about
# that many seconds. The real time is the one between the two pictures' writes by the program,
# not the script's sleep: on a loaded machine a key press and a screenshot's wait take long and
# uneven times, which would count as travel.
moved=""
travel() {
  screenshot
  local from=$shot
  sleep "$1"
  screenshot
  moved=$(awk -v a="$(aircraft_x "$from")" -v b="$(aircraft_x "$shot")" \
    -v ta="$(stat -c %.6Y "$from")" -v tb="$(stat -c %.6Y "$shot")" \
    'BEGIN { printf "%.1f", (tb > ta ? (b - a) / (tb - ta) : 0) }')
}

# ratio_near_two A B: A / B lies within 15 % of 2.
ratio_near_two() {
  awk -v a="$1" -v b="$2" 'BEGIN { exit !(b > 0 && a / b >= 1.7 && a / b <= 2.3) }'
}

start nrvdemo "$nrvdemo"
sleep 1.5  # the flight is under way, thrust up
echo "== Pause"
press_keys Pause
expect_title "Norvane Lesson - paused"
screenshot
frozen=$shot
expect_title "Norvane Lesson - paused - saved $frozen"
sleep 1
screenshot
cmp -s "$frozen" "$shot" || fail "the picture changed during the pause ($frozen, $shot)"
echo "the picture stays during a pause"
press_keys ctrl+p
expect_title "Norvane Lesson"
sleep 0.5
screenshot
cmp -s "$frozen" "$shot" && fail "the flight did not go on after the pause"
echo "the flight goes on after the pause"

echo "== Pace"
travel 2
normal=$moved
press_keys ctrl+F12
expect_title "Norvane Lesson - 2x"
travel 2
double=$moved
ratio_near_two "$double" "$normal" || fail "at 2x the aircraft moved $double pixels a second, at 1x $normal"
echo "pixels a second: $normal at 1x, $double at 2x"
press_keys ctrl+F11 ctrl+F11
expect_title "Norvane Lesson - 0.5x"
travel 2
half=$moved
ratio_near_two "$normal" "$half" || fail "at 0.5x the aircraft moved $half pixels a second, at 1x $normal"
echo "pixels a second: $half at 0.5x"
press_keys ctrl+F12
expect_title "Norvane Lesson"

finish

echo "== Keys typed during a pause"
# nrvsim starts standing still; thrust typed during the pause moves it only afterwards.
start nrvsim "$nrvsim"
sleep 1
press_keys Pause
expect_title "Norvane Flight - paused"
screenshot
before=$shot
press_keys 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8 8
sleep 1
screenshot
cmp -s "$before" "$shot" || fail "keys typed during the pause acted at once ($before, $shot)"
press_keys Pause
sleep 1.5
screenshot
awk -v a="$(aircraft_x "$before")" -v b="$(aircraft_x "$shot")" \
  'BEGIN { d = b - a; exit !(d > 10 || d < -10) }' ||
  fail "the thrust typed during the pause did not act after it ($before, $shot)"
echo "the thrust typed during the pause acts after it"
finish
passed=true
echo "PASS"
