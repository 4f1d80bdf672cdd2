#!/usr/bin/env bash
# Each program's window as a desktop knows it, under a window manager (openbox) on a virtual X
# screen: its title is the name its menu entry shows, its class (WM_CLASS) is the entry's id and
# its StartupWMClass, so that docks and task bars find the entry, and it carries the programs'
# icon (_NET_WM_ICON) for the frame and the switcher.
#
#   desktop_identity_test.sh X_WINDOW_TOOL ENTRIES_FOLDER PROGRAM...
#
# ENTRIES_FOLDER holds the menu entries as the build configured them (ID.desktop.in). Exit code
# 0 when every check passed, 1 on the first failure (the folder with the programs' output is
# kept and named), 77 when Xvfb or openbox is not installed.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$(readlink -f "$0")")/../support/x_session.sh"

[ "$#" -ge 3 ] || {
  echo "usage: $(basename "$0") X_WINDOW_TOOL ENTRIES_FOLDER PROGRAM..." >&2
  exit 2
}
for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-packages)"
    exit 77
  fi
done
x_session_require_tools
# The class is the program's own choice, not one a parent left in the environment.
unset SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS

x_window=$(readlink -f "$1") entries=$(readlink -f "$2")
shift 2
readonly start_timeout=30 end_timeout=10
# The size the icon is built in at.
readonly icon_size=64

x_session_begin norvane-identity "The programs' output is kept"

step "starting Xvfb and openbox"
x_session_start_xvfb 1600x1200
x_session_start_openbox

# entry_key ENTRY KEY: the value of KEY in the menu entry.
entry_key() {
  sed -n "s/^$2=//p" "$1"
}

window=""
window_titled() {
  require_running
  window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
  [ -n "$window" ]
}

program_ended() {
  ! kill -0 "$program_pid" 2>/dev/null
}

for binary in "$@"; do
  binary=$(readlink -f "$binary")
  program_name=$(basename "$binary")
  step "$program_name"
  entry="$entries/org.norvane.$program_name.desktop.in"
  [ -f "$entry" ] || fail "$program_name has no menu entry $entry"
  id=$(basename "$entry" .desktop.in)
  title=$(entry_key "$entry" Name)
  [ "$(entry_key "$entry" StartupWMClass)" = "$id" ] ||
    fail "the entry $id names the class '$(entry_key "$entry" StartupWMClass)', not its own id"

  program_dir="$work/$program_name"
  mkdir -p "$program_dir"
  (cd "$program_dir" &&
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}$leak_options" \
      XDG_DATA_HOME="$program_dir/data" exec "$binary" >stdout.txt 2>stderr.txt) &
  program_pid=$!
  wait_for "$start_timeout" "a window titled '$title'" window_titled "$title"

  seen=$(xprop -id "$window" WM_CLASS)
  [ "$seen" = "WM_CLASS(STRING) = \"$id\", \"$id\"" ] ||
    fail "the $program_name window's class is not its entry's id $id: $seen"
  # The property holds width, height, then one word a pixel: ARGB, mostly opaque.
  mapfile -t icon < <(xprop -id "$window" -notype 32c _NET_WM_ICON |
    sed 's/^_NET_WM_ICON = //' | tr -d ' ' | tr ',' '\n')
  seen="${icon[*]:0:2}"
  [ "$seen" = "$icon_size $icon_size" ] ||
    fail "the $program_name window carries no ${icon_size}x$icon_size icon: ${icon[*]:0:8}"
  pixels=$((${#icon[@]} - 2))
  [ "$pixels" -eq $((icon_size * icon_size)) ] ||
    fail "the $program_name window's icon holds $pixels pixels, not $((icon_size * icon_size))"
  opaque=$(printf '%s\n' "${icon[@]:2}" | awk '$1 >= 4278190080 { n++ } END { print n + 0 }')
  [ "$opaque" -ge $((icon_size * icon_size / 2)) ] ||
    fail "the $program_name window's icon is mostly blank: $opaque opaque pixels"
  echo "'$title': class $id and a ${icon_size}x$icon_size icon"

  "$x_window" close "$window" || fail "cannot ask the $program_name window to close"
  wait_for "$end_timeout" "$program_name to end when its window closes" program_ended
  wait "$program_pid" || fail "$program_name ended with exit code $?: $(cat "$program_dir/stderr.txt")"
  program_pid=""
done

passed=true
echo "PASS"
