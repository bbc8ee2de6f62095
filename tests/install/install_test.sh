#!/usr/bin/env bash
# install_test.sh CMAKE BUILD_DIR BUILT_PROGRAM: installs the build into a scratch prefix and runs
# the installed program from another directory: its commands give the same bytes as the built
# program, and the interactive program starts, shows its menu and quits.
set -euo pipefail
cmake=$1 build=$2 built=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
program="$scratch/prefix/bin/biteline"
[[ -x "$program" ]] || fail "no bin/biteline in the prefix"
[[ -f "$scratch/prefix/share/doc/biteline/README.md" ]] || fail "no README in share/doc/biteline"

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
export TZ=EST5EDT,M4.1.0,M10.5.0
for args in "--version" "places --search ham --json" "printers --json" \
            "day --place 6/2/5 --date 06-21 --json" "day --at 42.35,-71.07 --date 01-01"; do
  # shellcheck disable=SC2086
  "$program" $args >installed.out || fail "installed: biteline $args"
  # shellcheck disable=SC2086
  "$built" $args >built.out || fail "built: biteline $args"
  cmp -s installed.out built.out || fail "biteline $args differs from the built program"
  [[ -s installed.out ]] || fail "biteline $args wrote nothing"
done

"$program" chart --place Amherst --date 06-21 --mode ega --png installed.png
"$built" chart --place Amherst --date 06-21 --mode ega --png built.png
cmp -s installed.png built.png || fail "the installed program's chart differs"

printf 'dump menu "H"\n' >script
BITELINE_PROFILE="$PWD/profile.fil" BITELINE_DISPLAY=headless BITELINE_SCRIPT=script \
  BITELINE_TODAY=06-21 "$program" || fail "the interactive program did not end with status 0"
grep -q "Biteline Predictions" menu.txt || fail "no main menu on the screen"
grep -q "on June 21, 1994" menu.txt || fail "no selection status line"
[[ -s profile.fil ]] || fail "no profile saved at quit"
echo "installed program works"
