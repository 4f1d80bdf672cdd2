#!/usr/bin/env bash
# How steadily nrvdemo keeps its pace in a real window, and what a paced flight costs beside the
# lightest window SDL allows. Under Xvfb the demonstration flies straight at a known thrust; the
# machine's own screenshots at whole seconds of machine time show how far the aircraft got,
# which counts the passes, and the scheduler's figures in /proc give the CPU time used.
#
#   bench/window_pace.sh [BUILD_DIR]     (default: build/ next to this folder)
#   NORVANE_PACE_ROUNDS=3                 rounds of the side-by-side comparison
#
# Needs Xvfb, the SDL development files (it builds bench/minimal_window.cpp, a loop of 25
# frames a second that sends one pixel a frame) and a build with the tests (for nrvscript and
# norvane_picture_probe). Targets: a paced straight flight uses at most 0.5 % of one core, a
# turning one at most 1.5 times the minimal loop, and the pace stays within 1 % of its setting.
#
# Two flights for the pace: the first takes a picture every second; writing a PNG costs some
# milliseconds, so the second, which measures the CPU time, takes its two pictures outside the
# ten seconds it measures. Then, round after round, the minimal loop and all three programs
# flying straight and turning, ten seconds each, one after the other.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$top/build}")
for tool in nrvdemo nrvsim nrvtrain nrvscript norvane_picture_probe; do
  [ -x "$build/$tool" ] || {
    echo "no $build/$tool: build first (cmake --build $build)" >&2
    exit 1
  }
done
command -v Xvfb >/dev/null || {
  echo "Xvfb is not installed (apt-get install xvfb)" >&2
  exit 1
}
rounds=${NORVANE_PACE_ROUNDS:-3}

# At thrust 0.35 and heading 270 the aircraft moves 0.35 pixels to the right every pass, so
# the distance between two pictures counts the passes between them: 350 pixels in ten seconds
# at the default 100 passes a second, each pixel 1/350 of them.
readonly thrust_steps=35 pixels_per_pass=0.35 speed=100
# ENTER at 0.5 s; thrust is up 0.4 s later; the measured flight is from 2 s to 12 s.
readonly enter_ms=500 from_ms=2000 seconds=10
readonly to_ms=$((from_ms + seconds * 1000))

work=$(mktemp -d "${TMPDIR:-/tmp}/norvane-pace.XXXXXX")
xvfb_pid=""
demo_pid=""
other_pid=""
cleanup() {
  if [ -n "$demo_pid" ]; then kill "$demo_pid" 2>/dev/null || true; fi
  if [ -n "$other_pid" ]; then kill "$other_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "window_pace: $*" >&2
  exit 1
}

# Time on a CPU in nanoseconds, as the scheduler measures it, summed over the threads.
cpu_nanoseconds() {
  local total=0 task used
  for task in /proc/"$1"/task/*/schedstat; do
    read -r used _ <"$task" || continue
    total=$((total + used))
  done
  echo "$total"
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

cat >"$work/flight.nrs" <<EOF
# Thrust up, then straight and level for as long as the measurement takes.
8 x$thrust_steps
wait 60s
EOF
"$build/nrvscript" build "$work/flight.nrs" -o "$work/DEMO.NRV" >/dev/null
mkdir "$work/turning"
cat >"$work/turning/flight.nrs" <<EOF
# Thrust up, then a turn of a degree a pass: the heading card turns in every pass.
8 x$thrust_steps
6 x10
wait 60s
EOF
"$build/nrvscript" build "$work/turning/flight.nrs" -o "$work/turning/DEMO.NRV" >/dev/null
# shellcheck disable=SC2046 # the flags are words
c++ -O2 -o "$work/minimal_window" "$top/bench/minimal_window.cpp" $(pkg-config --cflags --libs sdl2) ||
  fail "cannot build the minimal SDL loop (are the SDL development files installed?)"
unset "${!NORVANE_@}"
cd "$work"

# fly SHOT_MS...: one flight with a picture at-MS.png at each of those machine times, ended
# after the last; sets demo_cpu_ns, xvfb_cpu_ns and demo_threads for the measured seconds.
fly() {
  local shots=() ms
  for ms in "$@"; do shots+=("$ms:at-$ms.png"); done
  local last=${*: -1}
  NORVANE_KEYS="$enter_ms:ENTER $((last + 500)):ESC" NORVANE_SCREENSHOTS="${shots[*]}" \
    "$build/nrvdemo" >stdout.txt 2>stderr.txt &
  demo_pid=$!
  local started=$EPOCHREALTIME

  sleep_until() {
    sleep "$(awk -v start="$started" -v ms="$1" -v now="$EPOCHREALTIME" \
      'BEGIN { wait = start + ms / 1000 - now; printf "%.3f", (wait > 0 ? wait : 0) }')"
  }
  sleep_until "$from_ms"
  local demo_before xvfb_before
  demo_before=$(cpu_nanoseconds "$demo_pid")
  xvfb_before=$(cpu_nanoseconds "$xvfb_pid")
  sleep_until "$to_ms"
  demo_cpu_ns=$(($(cpu_nanoseconds "$demo_pid") - demo_before))
  xvfb_cpu_ns=$(($(cpu_nanoseconds "$xvfb_pid") - xvfb_before))
  demo_threads=$(find "/proc/$demo_pid/task" -mindepth 1 -maxdepth 1 | wc -l)

  local code=0
  wait "$demo_pid" || code=$?
  demo_pid=""
  [ "$code" -eq 0 ] || fail "nrvdemo ended with exit code $code: $(cat stderr.txt)"
}

# aircraft_x MS: where the aircraft's outline is in the picture taken at MS.
aircraft_x() {
  local centre
  centre=$("$build/norvane_picture_probe" "at-$1.png" "centre:12:1,1,638,254") ||
    fail "cannot read the picture at $1 ms"
  echo "${centre%% *}"
}

every_second=()
for ((s = 0; s <= seconds; s++)); do every_second+=("$((from_ms + s * 1000))"); done
fly "${every_second[@]}"
positions=()
for ms in "${every_second[@]}"; do positions+=("$(aircraft_x "$ms")"); done

readonly outside_before=$((from_ms - 500)) outside_after=$((to_ms + 500))
fly "$outside_before" "$outside_after"
quiet_passes_pixels=$(awk -v a="$(aircraft_x "$outside_before")" \
  -v b="$(aircraft_x "$outside_after")" 'BEGIN { print b - a }')

awk -v positions="${positions[*]}" -v ppp="$pixels_per_pass" -v speed="$speed" \
  -v seconds="$seconds" -v quiet_pixels="$quiet_passes_pixels" -v threads="$demo_threads" \
  -v demo_ns="$demo_cpu_ns" -v xvfb_ns="$xvfb_cpu_ns" '
BEGIN {
  n = split(positions, x, " ")
  line = ""
  for (i = 2; i <= n; i++) line = line sprintf(" %.0f", (x[i] - x[i - 1]) / ppp)
  printf "passes in each second (to +-%.0f):%s\n", 1 / ppp, line
  passes = (x[n] - x[1]) / ppp
  rate = passes / seconds
  deviation = 100 * (rate - speed) / speed
  printf "pace over %d s: %.0f passes, %.1f a second against %d set: %+.2f %% (to +-%.2f %%)\n",
    seconds, passes, rate, speed, deviation, 100 / (ppp * speed * seconds)
  printf "pace of the measured flight over %d s: %.1f passes a second\n", seconds + 1,
    quiet_pixels / ppp / (seconds + 1)
  cpu = 100 * demo_ns / 1e9 / seconds
  printf "CPU of nrvdemo in %d s of flight: %.3f s, %.2f %% of one core (%d threads)\n",
    seconds, demo_ns / 1e9, cpu, threads
  printf "CPU of Xvfb showing it: %.3f s, %.2f %% of one core\n", xvfb_ns / 1e9,
    100 * xvfb_ns / 1e9 / seconds
  printf "targets: CPU at most 0.5 %% %s; pace within 1 %% %s\n",
    cpu <= 0.5 ? "met" : "MISSED", (deviation <= 1 && deviation >= -1) ? "met" : "MISSED"
}'

# ---- Side by side: the minimal SDL loop and the three programs, straight and turning ----

# keys FIRST_MS KEY COUNT: COUNT presses of KEY a pass apart from FIRST_MS on.
keys() {
  local i items=()
  for ((i = 0; i < $3; i++)); do items+=("$(($1 + i * 10)):$2"); done
  echo "${items[*]}"
}

# cpu_of NAME FOLDER VARIABLE=VALUE... COMMAND...: runs COMMAND in FOLDER with those variables
# and prints NAME, its CPU and Xvfb's, in % of one core, over the measured seconds.
cpu_of() {
  local name=$1 folder=$2
  shift 2
  (cd "$folder" && exec env "$@" >/dev/null 2>&1) &
  other_pid=$!
  local started=$EPOCHREALTIME
  sleep "$(awk -v ms="$from_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
  local own_before xvfb_before
  own_before=$(cpu_nanoseconds "$other_pid")
  xvfb_before=$(cpu_nanoseconds "$xvfb_pid")
  sleep "$(awk -v start="$started" -v ms="$to_ms" -v now="$EPOCHREALTIME" \
    'BEGIN { wait = start + ms / 1000 - now; printf "%.3f", (wait > 0 ? wait : 0) }')"
  local own xvfb
  own=$(($(cpu_nanoseconds "$other_pid") - own_before))
  xvfb=$(($(cpu_nanoseconds "$xvfb_pid") - xvfb_before))
  kill "$other_pid" 2>/dev/null || true
  wait "$other_pid" 2>/dev/null || true
  other_pid=""
  awk -v name="$name" -v own="$own" -v xvfb="$xvfb" -v seconds="$seconds" \
    'BEGIN { printf "%s %.3f %.3f\n", name, 100 * own / 1e9 / seconds, 100 * xvfb / 1e9 / seconds }'
}

readonly exercise=VOR-R045-TO-I60-S4821
thrust_keys=$(keys 1000 8 "$thrust_steps")
mkdir -p sim trainer
: >side_by_side.txt
for ((round = 1; round <= rounds; round++)); do
  {
    cpu_of minimal . ./minimal_window $((to_ms / 1000 + 2))
    cpu_of nrvdemo-straight . NORVANE_KEYS="$enter_ms:ENTER" "$build/nrvdemo"
    cpu_of nrvdemo-turning turning NORVANE_KEYS="$enter_ms:ENTER" "$build/nrvdemo"
    cpu_of nrvsim-straight sim NORVANE_KEYS="$enter_ms:ENTER $thrust_keys" "$build/nrvsim"
    cpu_of nrvsim-turning sim NORVANE_KEYS="$enter_ms:ENTER $thrust_keys $(keys 1500 6 10)" \
      "$build/nrvsim"
    cpu_of nrvtrain-straight trainer XDG_DATA_HOME="$work/trainer" NORVANE_KEYS="$enter_ms:ENTER" \
      "$build/nrvtrain" "$exercise"
    cpu_of nrvtrain-turning trainer XDG_DATA_HOME="$work/trainer" \
      NORVANE_KEYS="$enter_ms:ENTER $(keys 1000 6 3)" "$build/nrvtrain" "$exercise"
  } >>side_by_side.txt
done

echo "CPU in $seconds s of flight over $rounds rounds, % of one core (the program; Xvfb showing it):"
awk '
{
  n[$1]++
  if (!($1 in low) || $2 < low[$1]) low[$1] = $2
  if (!($1 in high) || $2 > high[$1]) high[$1] = $2
  if (!($1 in xlow) || $3 < xlow[$1]) xlow[$1] = $3
  if (!($1 in xhigh) || $3 > xhigh[$1]) xhigh[$1] = $3
  sum[$1] += $2
  if (!($1 in seen)) { seen[$1] = 1; order[++count] = $1 }
}
END {
  base = sum["minimal"] / n["minimal"]
  for (i = 1; i <= count; i++) {
    name = order[i]
    line = sprintf("  %-18s %.2f to %.2f %%  (Xvfb %.2f to %.2f %%)", name, low[name], high[name],
                   xlow[name], xhigh[name])
    if (name != "minimal") {
      ratio = sum[name] / n[name] / base
      line = line sprintf("  %.2f times the minimal loop on average", ratio)
      if (name ~ /turning/) line = line (ratio <= 1.5 ? ", target met" : ", target MISSED")
    }
    print line
  }
}' side_by_side.txt
