# shellcheck shell=bash
# program_name, program_dir and probe are set by the script that sources this file.
# shellcheck disable=SC2154
# The machinery of a test that runs programs in real windows on a virtual X screen (Xvfb),
# sourced by each such test script:
#
#   source "$(dirname "$(readlink -f "$0")")/../support/x_session.sh"
#   x_session_arguments "$#" "NRVSIM PICTURE_PROBE"
#   x_session_require_tools
#   x_session_begin norvane-window "Pictures and output are kept"
#   x_session_start_xvfb 1024x768
#   ... program_pid=$! for the program under test, x_session_register PID for the rest ...
#   passed=true
#
# Every wait is bounded and every process is ended when the script exits; after a failure the
# work folder stays, named in the message, for what the programs wrote and showed. What each
# test starts, types and checks stays in its own script; require_running reads the script's
# $program_name and $program_dir, picture_matches its picture probe $probe.

# The programs run as a user would start them: in a window, with no machine settings and no
# SDL driver chosen from outside.
unset "${!NORVANE_@}" SDL_VIDEODRIVER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION

# Under LeakSanitizer, what D-Bus keeps for itself is not a leak of the program's; a script adds
# this to LSAN_OPTIONS for each program it starts.
leak_options="suppressions=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/leak_suppressions.txt"
leak_options+=":print_suppressions=0"
readonly leak_options

# The program under test, ended first at exit; empty once the script has reaped it.
program_pid=""
# Set by the script once every check has passed: only then does the work folder go.
passed=false
# What the last check saw, for the message when a wait runs out.
seen=""
# How often wait_for asks again, in seconds.
wait_interval=0.2
# The processes to end at exit besides the program, and what the work folder keeps.
x_session_pids=()
x_session_kept=""

# x_session_arguments COUNT USAGE: the script was given the arguments USAGE names, one a word.
x_session_arguments() {
  local names
  read -ra names <<<"$2"
  if [ "$1" -ne "${#names[@]}" ]; then
    echo "usage: $0 $2" >&2
    exit 1
  fi
}

# x_session_require_tools: exits 77, which ctest takes as a skip, where no virtual screen can be
# had. The keys are typed with xdotool: a screen without it is a fault of the machine's set-up,
# not a reason to skip.
x_session_require_tools() {
  if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed, so no window can open (apt-get install xvfb)"
    exit 77
  fi
  if ! command -v xdotool >/dev/null; then
    echo "FAIL: xdotool is not installed (apt-get install xdotool)"
    exit 1
  fi
}

# require_running: the program under test, $program_name started in $program_dir, still runs.
require_running() {
  if [ -n "${x_session_xvfb_pid:-}" ] && ! kill -0 "$x_session_xvfb_pid" 2>/dev/null; then
    fail "Xvfb ended under $program_name: $(cat "$work/xvfb.log")"
  fi
  kill -0 "$program_pid" 2>/dev/null || fail "$program_name ended early:
$(cat "$program_dir/stdout.txt" "$program_dir/stderr.txt")"
}

# The program's window, once find_window has seen it.
window=""

# find_window: sets $window to the program's visible window once there is one; fails when the
# program ($program_pid, started in the current folder) ended first.
find_window() {
  kill -0 "$program_pid" 2>/dev/null || fail "$program_name ended early: $(cat stderr.txt)"
  window=$(xdotool search --onlyvisible --name '^Norvane' 2>/dev/null | head -n 1) || true
  [ -n "$window" ]
}

# press_keys KEY...: real key events to the program's window, given the focus first.
press_keys() {
  timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the focus"
  timeout 10 xdotool key "$@" || fail "xdotool could not press $*"
}

# title_is TITLE: the program's window has that title now.
title_is() {
  [ "$(xdotool getwindowname "$window")" = "$1" ]
}

# x_session_begin NAME KEPT: makes the work folder $work and ends everything at exit; KEPT says
# what the folder holds, in the message after a failure.
x_session_begin() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  x_session_kept=$2
  trap x_session_cleanup EXIT
}

# x_session_register PID: a process to end at exit. The X clients end before the X server, so
# the last registered ends first.
x_session_register() {
  x_session_pids+=("$1")
}

x_session_cleanup() {
  local i
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  for ((i = ${#x_session_pids[@]} - 1; i >= 0; i--)); do
    kill "${x_session_pids[i]}" 2>/dev/null || true
    wait "${x_session_pids[i]}" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  if $passed; then rm -rf "$work"; fi
}

fail() {
  echo "FAIL: $*"
  echo "$x_session_kept in $work"
  exit 1
}

step() {
  echo "== $*"
}

# wait_for SECONDS WHAT COMMAND...: runs COMMAND every $wait_interval s until it succeeds.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "waited ${seconds} s for $what${seen:+; last seen:
$seen}"
    sleep "$wait_interval"
  done
}

x_session_xvfb_ready() {
  kill -0 "$x_session_xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"
  [ -s "$work/display-number" ]
}

# x_session_start_xvfb WIDTHxHEIGHT: a virtual screen of that size, 24 bits deep, as DISPLAY.
x_session_start_xvfb() {
  # -displayfd takes the first free display number and writes it once the server accepts
  # clients, so tests running side by side each get a screen of their own. -noreset keeps the
  # server as it is when its last client goes: a program that ends takes the last connection
  # with it, and the next one would otherwise meet a server in the middle of a reset, and
  # find no screen.
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset \
    3>"$work/display-number" >"$work/xvfb.log" 2>&1 &
  x_session_xvfb_pid=$!
  x_session_register "$x_session_xvfb_pid"
  wait_for 30 "Xvfb to accept clients" x_session_xvfb_ready
  DISPLAY=":$(head -n 1 "$work/display-number")"
  export DISPLAY
}

# x_session_start_openbox: openbox on the screen of x_session_start_xvfb, with no key or mouse
# bindings of its own, so that every key reaches the window that has the focus, and new windows
# get the focus as on a desktop; returns once it manages the screen.
x_session_openbox_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
x_session_start_openbox() {
  cat >"$work/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
XML
  openbox --sm-disable --config-file "$work/openbox.xml" >"$work/openbox.log" 2>&1 &
  x_session_register $!
  wait_for 30 "openbox to manage the screen" x_session_openbox_ready
}

# picture_matches FILE [FRAME_SIZE] CONDITION...: each CONDITION is QUERY=ANSWER or
# QUERY>=LEAST, QUERY as the picture probe, $probe, takes it. What was seen goes to $seen.
picture_matches() {
  local file=$1
  shift
  local size=()
  if [[ $file == *.ppm ]]; then
    size=("$1")
    shift
  fi
  local queries=() tests=() condition
  for condition in "$@"; do
    if [[ $condition == *'>='* ]]; then
      queries+=("${condition%%>=*}") tests+=(">=${condition##*>=}")
    else
      queries+=("${condition%=*}") tests+=("=${condition##*=}")
    fi
  done
  local output
  if ! output=$("$probe" "$file" "${size[@]}" "${queries[@]}" 2>&1); then
    seen="$output"
    return 1
  fi
  local answers=() i all=0
  mapfile -t answers <<<"$output"
  seen=""
  for i in "${!queries[@]}"; do
    local answer=${answers[i]} want=${tests[i]} ok=false
    case $want in
      ">="*) [ "$answer" -ge "${want#>=}" ] 2>/dev/null && ok=true ;;
      *) [ "$answer" = "${want#=}" ] && ok=true ;;
    esac
    $ok || all=1
    seen+="  ${queries[i]}: expected ${want#=}, saw $answer"$'\n'
  done
  return "$all"
}
