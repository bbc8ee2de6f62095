#!/usr/bin/env bash
# desktop_test.sh CMAKE BUILD_DIR VERSION LICENSE: installs the build into a scratch prefix and
# checks the desktop files there as a desktop and a software centre read them: the desktop entry
# and the AppStream metainfo pass their validators, the entry starts the installed program in
# its window, its icon is installed at every size with pictures of that size, and the metainfo
# names the entry, the program's version and its licence.
set -euo pipefail
cmake=$1 build=$2 version=$3 license=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; echo "FAIL: cmake --install failed" >&2; exit 1; }
share=$scratch/prefix/share
entry=$share/applications/biteline.desktop
metainfo=$(ls "$share"/metainfo/*.metainfo.xml)
[[ -f $entry ]] || { echo "FAIL: no applications/biteline.desktop" >&2; exit 1; }

# The validators, silent: not even a hint.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed"
[[ -z $report ]] || fail "desktop-file-validate: $report"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) ||
  fail "appstreamcli validate: $report"
grep -qE '^[EW]:' <<<"$report" && fail "appstreamcli validate: $report"

key() { sed -n "s/^$1=//p" "$entry" | head -1; }
# Exec: the installed program's name on the PATH, with the window face chosen.
read -ra exec <<<"$(key Exec)"
words=("${exec[@]}")
[[ ${words[0]} == env ]] && words=("${words[@]:1}")
window=
while [[ ${words[0]} == *=* ]]; do
  [[ ${words[0]} == BITELINE_DISPLAY=window ]] && window=1
  words=("${words[@]:1}")
done
[[ ${words[0]} == biteline && -x $scratch/prefix/bin/${words[0]} ]] ||
  fail "Exec starts '${words[0]}', not the installed program"
[[ -n $window ]] || fail "Exec does not choose the window face: $(key Exec)"
[[ $(key Terminal) == false ]] || fail "the entry asks for a terminal"

# The icon: the scalable picture and PNGs whose size is their directory's.
icon=$(key Icon)
[[ -s $share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon $icon.svg"
sizes=0
for png in "$share"/icons/hicolor/*x*/apps/"$icon".png; do
  [[ -f $png ]] || continue
  size=${png#"$share"/icons/hicolor/}
  size=${size%%/*}
  # PNG: the signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
  header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
  [[ ${header:0:16} == 89504e470d0a1a0a && ${header:24:8} == 49484452 ]] ||
    { fail "$png is no PNG"; continue; }
  width=$((16#${header:32:8})) height=$((16#${header:40:8}))
  [[ ${width}x$height == "$size" ]] || fail "$png is ${width}x$height, not $size"
  sizes=$((sizes + 1))
done
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
  [[ -f $share/icons/hicolor/$size/apps/$icon.png ]] || fail "no $size icon"
done

# The metainfo: its entry, version and licence are the installation's.
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[[ $launchable == "$(basename "$entry")" ]] || fail "the metainfo launches '$launchable'"
grep -q "<release version=\"$version\"" "$metainfo" ||
  fail "the metainfo's releases do not include $version"
grep -q "<binary>biteline</binary>" "$metainfo" || fail "the metainfo provides no biteline"
project_license=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' "$metainfo")
head -1 "$license" | grep -qw -- "$project_license" ||
  fail "the metainfo says $project_license; LICENSE begins '$(head -1 "$license")'"

[[ $failures -eq 0 ]] || exit 1
echo "desktop entry, metainfo and $sizes icon sizes are valid"
