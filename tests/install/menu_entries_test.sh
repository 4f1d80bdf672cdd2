#!/usr/bin/env bash
# The menu entries as `cmake --install` writes them: under a prefix whose bin/ is a system one
# they name their program bare; under any other (a home folder, a path with spaces and quotes)
# by the installed path, quoted as the Exec key wants, and that path starts the program. Every
# entry passes desktop-file-validate without a word.
#
#   menu_entries_test.sh BUILD_FOLDER
#
# Exit code 0 when every check passed, 1 on the first failure.
set -euo pipefail
build=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# exec_words ENTRY: the Exec key's words, one a line, as a desktop reads them: the string's \\
# first, then the quoting (the shell's, for these characters), then %% as %.
exec_words() {
  local exec_key
  exec_key=$(sed -n 's/^Exec=//p' "$1" | sed 's/\\\\/\\/g')
  eval "printf '%s\n' $exec_key" | sed 's/%%/%/g'
}

check_prefix() {
  local prefix=$1 destdir=$2 bare=$3
  DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 ||
    fail "cmake --install --prefix '$prefix' failed: $(tail -n 5 "$work/install.txt")"
  local entries="$destdir$prefix/share/applications"
  local count=0
  for entry in "$entries"/org.norvane.*.desktop; do
    [ -f "$entry" ] || fail "no menu entries in $entries"
    count=$((count + 1))
    local said
    said=$(desktop-file-validate "$entry" 2>&1) || fail "$(basename "$entry") is not valid: $said"
    [ -z "$said" ] || fail "desktop-file-validate on $(basename "$entry"): $said"
    local program
    program=$(basename "$entry" .desktop)
    program=${program#org.norvane.}
    mapfile -t words < <(exec_words "$entry")
    [ "${#words[@]}" -eq 1 ] || fail "$(basename "$entry") runs '${words[*]}', not one program"
    if [ "$bare" = bare ]; then
      [ "${words[0]}" = "$program" ] ||
        fail "under $prefix, $(basename "$entry") runs '${words[0]}' and not $program bare"
    else
      [ "${words[0]}" = "$prefix/bin/$program" ] ||
        fail "under $prefix, $(basename "$entry") runs '${words[0]}' and not $prefix/bin/$program"
      "$destdir${words[0]}" --version >/dev/null || fail "${words[0]} --version failed"
    fi
  done
  echo "$count entries under '$prefix': $( [ "$bare" = bare ] && echo bare || echo by path)"
}

check_prefix /usr "$work/package-root" bare
check_prefix /usr/local "$work/local-root" bare
check_prefix "$work/home/.local" "" by-path
check_prefix "$work/opt/Norvane \"two\" \$HOME 100%" "" by-path
echo "PASS"
