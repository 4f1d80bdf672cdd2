#!/usr/bin/env bash
# nrvsim in a real SDL window under a window manager (openbox) on a virtual X screen: full
# screen on and off with Alt+Enter, the keyboard given to another window and back, a storm of
# resizes, and a flood of keys, each checked on what the window shows.
#
#   run_window_manager_test.sh NRVSIM X_WINDOW_TOOL PICTURE_PROBE
#
# Exit code 0 when every check passed, 1 on the first failure (the folder with the pictures
# and the program's output is kept and named), 77 when Xvfb or openbox is not installed.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$(readlink -f "$0")")/../support/x_session.sh"

x_session_arguments "$#" "NRVSIM X_WINDOW_TOOL PICTURE_PROBE"
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-packages)"
    exit 77
  fi
done
x_session_require_tools

nrvsim=$(readlink -f "$1") x_window=$(readlink -f "$2") probe=$(readlink -f "$3")

readonly start_timeout=30 picture_timeout=15 end_timeout=10
# A screen that holds the VGA picture twice in a window, with room for the window's frame.
readonly screen_w=1600 screen_h=1200

x_session_begin norvane-wm "Pictures and output are kept"

# --- The virtual screen and its window manager ----------------------------------------------

step "starting Xvfb and openbox"
x_session_start_xvfb "${screen_w}x${screen_h}"

x_session_start_openbox
echo "display $DISPLAY under openbox"

# --- The program ----------------------------------------------------------------------------

program_name=nrvsim
program_dir=""
window=""

# start_program NAME [VARIABLE=VALUE]...: nrvsim with those machine settings in a folder of its
# own, on its flight screen.
start_program() {
  program_dir="$work/$1"
  shift
  mkdir -p "$program_dir"
  (cd "$program_dir" &&
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}$leak_options" \
      exec env "$@" "$nrvsim" >stdout.txt 2>stderr.txt) &
  program_pid=$!
  window=""
  wait_for "$start_timeout" "the window to appear" window_found
  wait_for "$picture_timeout" "the window to show the title screen" window_shows title \
    "at:0,0=1" "at:3,3=1" "at:1,1=0"
  press Return
  wait_for "$picture_timeout" "the window to show the flight screen" window_shows flight \
    "${flight_screen[@]}"
}

window_found() {
  require_running
  window=$(xdotool search --onlyvisible --name '^Norvane Flight$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ]
}

# activate WINDOW: the window manager gives it the keyboard.
activate() {
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    fail "openbox did not give window $1 the focus"
}

press() {
  require_running
  activate "$window"
  timeout 60 xdotool key --delay 20 "$@" || fail "xdotool could not press $*"
}

# window_shows NAME CONDITION...: what the window shows now matches every CONDITION, each
# QUERY=ANSWER in the picture probe's queries on the VGA frame.
window_shows() {
  local name=$1
  shift
  require_running
  "$x_window" capture "$window" "$program_dir/$name.ppm" 2>"$work/capture.err" || {
    seen=$(cat "$work/capture.err")
    return 1
  }
  picture_matches "$program_dir/$name.ppm" 640x480 "$@"
}

# The flight screen's map frame, the heading indicator's rim and the title line, whole; the
# picture letterboxed at a whole scale, with nothing but black around it.
flight_screen=("count:1:0,255,639,255=640" "at:204,379=15" "bars=0")
# The thrust bar's lit pixels, the OBS readout: what the keys of these checks change.
thrust_bar="count:15:3,380,3,479"
obs_readout="text:350,399,3"

geometry_is() {
  seen=$("$x_window" geometry "$window")
  [ "$seen" = "$1" ]
}

fullscreen_is() {
  seen=$("$x_window" fullscreen "$window")
  [ "$seen" = "$1" ]
}

# expect_end WHAT [SECONDS]
expect_end() {
  wait_for "${2:-$end_timeout}" "nrvsim to end after $1" eval '! kill -0 "$program_pid" 2>/dev/null'
  local code=0
  wait "$program_pid" || code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "nrvsim ended with exit code $code after $1:
$(cat "$program_dir/stderr.txt")"
  [ ! -s "$program_dir/stderr.txt" ] ||
    fail "nrvsim wrote on standard error: $(cat "$program_dir/stderr.txt")"
  echo "nrvsim ended after $1 with exit code 0"
}

step "nrvsim under openbox"
start_program nrvsim
window_size_is() {
  local w h
  read -r _ _ w h < <("$x_window" geometry "$window")
  seen="$w x $h"
  [ "$seen" = "$1" ]
}
# The largest whole scale of VGA that the screen has room for.
wait_for "$picture_timeout" "the window at twice the VGA size" window_size_is "1280 x 960"
echo "the window opened at 1280 x 960"

# --- Full screen ----------------------------------------------------------------------------

step "full screen on and off with Alt+Enter"
press alt+Return
wait_for "$picture_timeout" "openbox to show the window full screen" fullscreen_is 1
wait_for "$picture_timeout" "the window to cover the screen" geometry_is "0 0 $screen_w $screen_h"
wait_for "$picture_timeout" "the full screen picture at twice VGA on black bars" window_shows \
  fullscreen "${flight_screen[@]}" "window=${screen_w}x${screen_h}"
echo "full screen: the window covers $screen_w x $screen_h, the picture at 2x on black"

press alt+Return
wait_for "$picture_timeout" "openbox to end full screen" fullscreen_is 0
wait_for "$picture_timeout" "the window back at 1280 x 960" window_shows windowed \
  "${flight_screen[@]}" "window=1280x960"
echo "windowed again at 1280 x 960"

# --- Focus ----------------------------------------------------------------------------------

step "the keyboard given to another window and back"
"$x_window" other "$work/other-keys.txt" &
x_session_register $!
other_found() {
  other=$(xdotool search --onlyvisible --name '^Other$' 2>/dev/null | head -n 1) || true
  [ -n "$other" ]
}
wait_for "$start_timeout" "the other window to appear" other_found
activate "$other"
timeout 10 xdotool key --delay 20 KP_8 KP_8 KP_8 plus plus || fail "cannot type in the other window"
other_has_keys() {
  seen=$(tr '\n' ' ' <"$work/other-keys.txt" 2>/dev/null)
  [ "$seen" = "KP_8 KP_8 KP_8 plus plus " ]
}
wait_for "$picture_timeout" "the other window to get the keys" other_has_keys
sleep 0.5
window_shows unfocused "$thrust_bar=0" "$obs_readout=90" ||
  fail "keys typed in the other window reached nrvsim:
$seen"
echo "keys typed in the other window did not reach nrvsim"

# Keypad 8 held down while the keyboard goes to the other window and released there: counted
# while nrvsim had the keyboard (once, or a few times more should the key repeat before the
# other window has it), and nothing more once nrvsim has the keyboard again.
thrust_bar_length() {
  "$x_window" capture "$window" "$program_dir/$1.ppm" || fail "cannot capture the window"
  "$probe" "$program_dir/$1.ppm" 640x480 "$thrust_bar" || fail "cannot read the thrust bar"
}
activate "$window"
timeout 10 xdotool keydown KP_8 || fail "cannot hold keypad 8"
sleep 0.1
activate "$other"
sleep 1
timeout 10 xdotool keyup KP_8 || fail "cannot release keypad 8"
activate "$window"
sleep 0.5
held=$(thrust_bar_length held)
sleep 1
later=$(thrust_bar_length later)
[ "$held" -ge 2 ] || fail "keypad 8 held in nrvsim did not count: a thrust bar of $held pixels"
[ "$later" = "$held" ] ||
  fail "keypad 8 went on after nrvsim had the keyboard back: the bar grew from $held to $later"
# Each press of keypad 2 takes back one of keypad 8 (2.4 pixels of bar each).
presses=$(((held * 10 + 23) / 24))
twos=()
for _ in $(seq "$presses"); do twos+=(KP_2); done
press "${twos[@]}"
wait_for "$picture_timeout" "keypad 2 to take the thrust back to 0" window_shows back \
  "$thrust_bar=0"
echo "a held key counted ($held pixels of bar) and was not stuck; keys reach nrvsim again"

# --- Resizes --------------------------------------------------------------------------------

step "a storm of resizes"
sizes=(700x500 1500x1100 641x481 1000x700 800x1100 1500x600 960x720 1279x959 1281x961 640x480)
for round in 1 2 3; do
  for size in "${sizes[@]}"; do
    xdotool windowsize "$window" "${size%x*}" "${size#*x}" || fail "cannot resize to $size"
  done
done
xdotool windowsize --sync "$window" 1000 800 || fail "cannot resize to 1000 x 800"
wait_for "$picture_timeout" "the picture whole after the storm" window_shows storm \
  "${flight_screen[@]}" "window=1000x800"
for size in "${sizes[@]}"; do
  timeout 10 xdotool windowsize --sync "$window" "${size%x*}" "${size#*x}" ||
    fail "cannot resize to $size"
  wait_for "$picture_timeout" "the picture whole at $size" window_shows "size-$size" \
    "${flight_screen[@]}" "window=$size"
done
echo "the picture was whole and letterboxed at every size"

press Escape
expect_end "ESC"

# --- A flood of keys ------------------------------------------------------------------------

step "a flood of keys"
# Fast passes, so that the program takes the flood's keys, one a pass, within seconds; its
# screen just before it ends is the proof of what it did with them.
start_program flood NORVANE_SPEED=2000 NORVANE_SCREENSHOTS=exit:end.png
flood=()
for _ in $(seq 1400); do flood+=(plus); done
for _ in $(seq 150); do flood+=(KP_8); done
for _ in $(seq 300); do flood+=(minus); done
# K cuts the thrust: only the seven presses of keypad 8 after it may count.
flood+=(k)
for _ in $(seq 7); do flood+=(KP_8); done
for _ in $(seq 1000); do flood+=(plus); done
flood+=(Escape)
echo "${#flood[@]} keys"
activate "$window"
timeout 120 xdotool key --delay 1 "${flood[@]}" || fail "xdotool could not type the flood"
expect_end "the flood and ESC" 60
# OBS 90 + 2 x (1400 - 300 + 1000) = 4290, which is 330 on the card; thrust 0.07 is 16 pixels.
picture_matches "$program_dir/end.png" "$obs_readout=330" "$thrust_bar=16" ||
  fail "the screen after the flood does not show every key acted on in order:
$seen"
echo "every key of the flood was acted on, in order, and ESC ended the program"

passed=true
echo "PASS"
