#!/usr/bin/env bash
# Both programs in real SDL windows on a virtual X screen (Xvfb, no window manager): real key
# events through the X server's test extension (xdotool), what the window shows read back from
# the X server, the program's own Ctrl+F5 screenshots, and both ways a run ends: ESC, and
# closing the window.
#
#   run_window_test.sh NRVDEMO NRVSIM DEMO.NRV X_WINDOW_TOOL PICTURE_PROBE
#
# Exit code 0 when every check passed, 1 on the first failure (the folder with the pictures
# and the programs' output is kept and named), 77 when Xvfb is not installed.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$(readlink -f "$0")")/../support/x_session.sh"

x_session_arguments "$#" "NRVDEMO NRVSIM DEMO.NRV X_WINDOW_TOOL PICTURE_PROBE"
x_session_require_tools

# The programs run in folders of their own, so every path is made absolute first.
nrvdemo=$(readlink -f "$1") nrvsim=$(readlink -f "$2") demo_script=$(readlink -f "$3")
x_window=$(readlink -f "$4") probe=$(readlink -f "$5")

# Every wait is bounded; these are generous for a loaded CI machine.
readonly start_timeout=30 picture_timeout=15 end_timeout=10

x_session_begin norvane-window "Pictures and output are kept"

# --- The virtual screen ---------------------------------------------------------------------

step "starting Xvfb"
x_session_start_xvfb 1024x768
echo "display $DISPLAY"

# --- Running a program ----------------------------------------------------------------------

program_name=""
program_dir=""
window=""
screenshots_taken=0

# start_program NAME BINARY [--setting VARIABLE=VALUE | FILE]...: runs BINARY with those
# machine settings in a folder of its own holding the FILEs.
start_program() {
  program_name=$1
  local binary=$2
  shift 2
  local settings=() files=()
  while [ $# -gt 0 ]; do
    if [ "$1" = --setting ]; then
      settings+=("$2")
      shift 2
    else
      files+=("$1")
      shift
    fi
  done
  program_dir="$work/$program_name"
  mkdir -p "$program_dir"
  if [ ${#files[@]} -gt 0 ]; then cp "${files[@]}" "$program_dir/"; fi
  screenshots_taken=0
  (cd "$program_dir" &&
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}$leak_options" \
      exec env "${settings[@]}" "$binary" >stdout.txt 2>stderr.txt) &
  program_pid=$!
  window=""
  seen=""
  wait_for "$start_timeout" "the $program_name window to appear" window_found
  echo "$program_name window $window"
}

program_running() {
  kill -0 "$program_pid" 2>/dev/null
}

window_found() {
  require_running
  window=$(xdotool search --onlyvisible --name '^Norvane (Lesson|Flight)$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ]
}

# Key events through the X server's test extension, as a keyboard makes them, so the window
# must have the input focus; with no window manager, nothing else takes it.
press() {
  require_running
  timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the focus"
  timeout 10 xdotool key --delay 40 "$@" || fail "xdotool could not press $*"
}

program_ended() {
  ! program_running
}

# expect_end WHAT TITLE: the program ends within the time limit, with exit code 0, writing its
# closing text, which starts with the edition's TITLE line.
expect_end() {
  local what=$1 title=$2
  seen=""
  wait_for "$end_timeout" "$program_name to end after $what" program_ended
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "$program_name ended with exit code $code after $what:
$(cat "$program_dir/stderr.txt")"
  local out="$program_dir/stdout.txt"
  [ "$(head -n 1 "$out")" = "$title" ] ||
    fail "$program_name's closing text after $what starts with '$(head -n 1 "$out")', not '$title'"
  grep -qx "If you would like to support the further development of this" "$out" ||
    fail "$program_name's closing text after $what lacks its support lines:
$(cat "$out")"
  # The one line a program writes on stderr of its own is the Ctrl+F5 confirmation.
  ! grep -qv '^norvane: screenshot saved as ' "$program_dir/stderr.txt" ||
    fail "$program_name wrote on standard error: $(cat "$program_dir/stderr.txt")"
  echo "$program_name ended after $what with exit code 0 and its closing text"
}

# --- Pictures -------------------------------------------------------------------------------

# window_shows NAME FRAME_SIZE CONDITION...: captures what the window shows now, as NAME.ppm.
window_shows() {
  local name=$1
  shift
  require_running
  "$x_window" capture "$window" "$program_dir/$name.ppm" 2>"$work/capture.err" || {
    seen="$(cat "$work/capture.err")"
    return 1
  }
  picture_matches "$program_dir/$name.ppm" "$@"
}

# expect_window WHAT NAME FRAME_SIZE CONDITION...: the window comes to show WHAT.
expect_window() {
  local what=$1
  shift
  wait_for "$picture_timeout" "the $program_name window to show $what" window_shows "$@"
  echo "the window shows $what"
}

# host_screenshot: Ctrl+F5, a real key event the window backend answers with norvane-NNN.png
# in the program's folder; sets $shot to that file once the file is complete.
host_screenshot() {
  screenshots_taken=$((screenshots_taken + 1))
  shot=$(printf '%s/norvane-%03d.png' "$program_dir" "$screenshots_taken")
  press ctrl+F5
  seen=""
  wait_for "$picture_timeout" "Ctrl+F5 to write $(basename "$shot")" \
    picture_matches "$shot" "at:0,0>=0"
}

# expect_screenshot WHAT FILE CONDITION...
expect_screenshot() {
  local what=$1
  shift
  picture_matches "$@" || fail "$(basename "$1") does not show $what:
$seen"
  echo "$(basename "$1") shows $what"
}

# aircraft_centre FILE [FRAME_SIZE]: the mean place of the aircraft's light red outline on the
# map.
aircraft_centre() {
  "$probe" "$@" "centre:12:1,1,638,254"
}

# The thrust bar on the left edge: column 3 lit white up from the bottom, as many pixels as
# 240 times the keyboard thrust.
speed_bar() {
  echo "count:15:3,256,3,479=$1"
}

# aircraft_moved_right X Y: the window shows the outline at least 8 pixels right of (X, Y), at
# the same height.
aircraft_moved_right() {
  require_running
  "$x_window" capture "$window" "$program_dir/moving.ppm" 2>"$work/capture.err" || {
    seen="$(cat "$work/capture.err")"
    return 1
  }
  local x y
  read -r x y < <(aircraft_centre "$program_dir/moving.ppm" "$vga")
  seen="  the outline centred at $x $y"
  awk -v a="$1" -v b="$x" -v y0="$2" -v y1="$y" \
    'BEGIN { exit !(b - a >= 8 && y1 - y0 <= 0.5 && y0 - y1 <= 0.5) }'
}

# Known places of the VGA frame.
readonly vga=640x480
title_screen=("at:0,0=1" "at:3,3=1" "at:1,1=0" "at:639,479=1" "at:636,476=1")
flight_screen=("count:1:0,255,639,255>=630" "at:204,379=15" "count:2:0,260,639,267>=200")

# --- nrvdemo: title screen, the lesson in a window, ESC -------------------------------------

step "nrvdemo"
start_program nrvdemo "$nrvdemo" "$demo_script"
expect_window "the title screen" title "$vga" "${title_screen[@]}"
host_screenshot
title_png=$shot
expect_screenshot "the title screen's double frame" "$title_png" "${title_screen[@]}" "size=640x480"

press Return
expect_window "the flight screen" flight "$vga" "${flight_screen[@]}"
host_screenshot
flight_png=$shot
expect_screenshot "the flight screen: map frame, DI rim, title line" "$flight_png" \
  "${flight_screen[@]}" "count:12:1,1,638,254>=100"

# The lesson ends by itself some seconds later; the run must still be going, so that the end
# that follows is the key's doing.
require_running
press Escape
expect_end "ESC" "Norvane v1.7a - Norhaven Soft 1993"

# --- nrvdemo on EGA: 640 x 350 stretched to 4:3, ESC on the title screen ------------------

step "nrvdemo on EGA"
start_program nrvdemo-ega "$nrvdemo" --setting NORVANE_ADAPTER=ega "$demo_script"
# Frame row 349 lies in the window's last row only when the 350 rows fill all 480.
ega_title_screen=("at:0,0=1" "at:3,3=1" "at:1,1=0" "at:639,349=1" "at:636,346=1" "at:637,347=0")
expect_window "the EGA title screen stretched to 4:3" title "640x350" "${ega_title_screen[@]}" \
  "window=640x480" "bars=0"
host_screenshot
expect_screenshot "the EGA title screen, 640 x 350" "$shot" "${ega_title_screen[@]}" \
  "size=640x350"
press Escape
expect_end "ESC on the title screen" "Norvane v1.7a - Norhaven Soft 1993"

# --- nrvsim: keypad steering, a typed letter, a resized window, closing the window ---------

step "nrvsim"
start_program nrvsim "$nrvsim"
expect_window "the title screen" title "$vga" "${title_screen[@]}"
press Return
expect_window "the flight screen" flight "$vga" "${flight_screen[@]}"

host_screenshot
start_png=$shot
expect_screenshot "the flight screen" "$start_png" "${flight_screen[@]}"
read -r start_x start_y < <(aircraft_centre "$start_png")
echo "aircraft outline centred at $start_x $start_y"
# The aircraft starts 50 pixels right of the map origin (107, 159), nose to the right; its
# outline's middle lies a few pixels ahead of that point.
awk -v x="$start_x" -v y="$start_y" 'BEGIN { exit !(x >= 150 && x <= 172 && y >= 156 && y <= 162) }' ||
  fail "the aircraft outline is centred at $start_x $start_y, not near (157, 159)"

# Ten presses of keypad 8 give thrust 0.1: the bar shows it, and the aircraft goes a tenth of a
# pixel a pass to the right. Each wait is for what the window shows, never for a time, so a
# loaded machine that runs fewer passes a second only takes longer.
press KP_8 KP_8 KP_8 KP_8 KP_8 KP_8 KP_8 KP_8 KP_8 KP_8
expect_window "the thrust bar at 0.1" thrust "$vga" "$(speed_bar 23)"
wait_for "$picture_timeout" "the aircraft to move right" aircraft_moved_right "$start_x" "$start_y"
host_screenshot
moved_png=$shot
read -r moved_x moved_y < <(aircraft_centre "$moved_png")
echo "after keypad 8: aircraft outline centred at $moved_x $moved_y"
awk -v a="$start_x" -v b="$moved_x" -v y0="$start_y" -v y1="$moved_y" \
  'BEGIN { exit !(b - a >= 8 && y1 - y0 <= 0.5 && y0 - y1 <= 0.5) }' ||
  fail "after keypad 8 the aircraft went from $start_x $start_y to $moved_x $moved_y, not right"

# K, typed as a letter, is keyboard steering with thrust cut: once the bar is empty the aircraft
# stays where it is, where it would otherwise go on by 10 pixels between the two pictures.
press k
expect_window "the thrust bar empty after K" stopped "$vga" "$(speed_bar 0)"
host_screenshot
stopped_png=$shot
sleep 1
host_screenshot
still_png=$shot
read -r stopped_x stopped_y < <(aircraft_centre "$stopped_png")
read -r still_x still_y < <(aircraft_centre "$still_png")
[ "$stopped_x $stopped_y" = "$still_x $still_y" ] ||
  fail "after K the aircraft still moved, from $stopped_x $stopped_y to $still_x $still_y"
echo "after K the aircraft stays at $still_x $still_y"

# A window larger than the picture shows it letterboxed on black: 1000 x 700 holds VGA once,
# 180 pixels from the left and 110 from the top. The X server only gives the pixels of a
# window that lies wholly on the screen, so it moves to the corner first.
timeout 10 xdotool windowmove --sync "$window" 0 0 || fail "cannot move the window"
timeout 10 xdotool windowsize --sync "$window" 1000 700 || fail "cannot resize the window"
expect_window "the flight screen letterboxed in 1000 x 700" letterboxed "$vga" \
  "${flight_screen[@]}" "window=1000x700" "bars=0"

"$x_window" close "$window" || fail "cannot ask the window to close"
expect_end "closing the window" "Norvane v1.3e - Norhaven Soft 1991"

passed=true
echo "PASS"
