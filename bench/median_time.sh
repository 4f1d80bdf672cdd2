# Sourced by the bench scripts: the median wall time of a command over `runs` runs (a variable
# the script sets), in milliseconds.

milliseconds() { echo $(($(date +%s%N) / 1000000)); }

# median_ms COMMAND...: runs COMMAND `runs` times, its output discarded.
median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(milliseconds)
    "$@" >/dev/null
    end=$(milliseconds)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}
