#!/usr/bin/env bash
# package_test.sh BUILD_DIR [BUILT_PROGRAM]: makes the Debian package of the build tree with
# cpack, checks its control fields and contents, unpacks it into a scratch root with dpkg-deb and
# runs the packaged program from there as a user would: --version, a day, a chart as PNG (the
# same bytes as the built program's), the manual page, and the window face, whose module must be
# the package's own. Without a BUILT_PROGRAM the build tree's biteline is taken.
set -euo pipefail
build=$(cd "$1" && pwd)
built=${2:-$build/biteline}
scratch=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == biteline ]] || fail "Package is '$(field Package)'"
version=$(field Version)
[[ -n $version ]] || fail "no Version"
[[ $(basename "$deb") == "biteline_${version}_$(field Architecture).deb" ]] ||
  fail "the file name $(basename "$deb") does not follow name_version_architecture.deb"
depends=$(field Depends)
echo "Depends: $depends"
# The package names alone, blank-separated.
dependNames=$(sed 's/([^)]*)//g; s/[,|]/ /g; s/  */ /g' <<<"$depends")

# The Debian package holding a file, under any of its names (/lib is /usr/lib on a merged /usr).
packageOf() {
  local real
  real=$(readlink -f "$1")
  for name in "$1" "$real" "${real#/usr}" "/usr$1"; do
    if found=$(dpkg -S "$name" 2>/dev/null); then
      echo "${found%%:*}"
      return
    fi
  done
}

# Every library the program and its window and HTTP modules load is the package's dependency,
# through the Debian package that holds it.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/biteline
module=$root/usr/lib/biteline/biteline-window.so
http=$root/usr/lib/biteline/biteline-http.so
for object in "$program" "$module" "$http"; do
  [[ -f $object ]] || fail "the package has no ${object#"$root"}"
  while read -r library; do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && !found { print $NF; found = 1 }')
    [[ -n $path ]] || fail "${object#"$root"} needs $library, which this system does not have"
    owner=$(packageOf "$path")
    [[ -n $owner ]] || fail "no Debian package holds $library"
    [[ " $dependNames " == *" $owner "* ]] ||
      fail "${object#"$root"} needs $library of $owner, which Depends does not list"
  done < <(readelf -d "$object" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done

# A library the program uses without loading it is compiled into it: the package carries its
# copyright notice.
for pair in libncursesw:ncurses libsixel:libsixel libpng16:libpng libz:zlib; do
  library=${pair%%:*} name=${pair#*:}
  readelf -d "$program" | grep -q "(NEEDED).*\[$library\.so" && continue
  grep -qsx "Upstream-Name: $name" "$root"/usr/share/doc/biteline/libraries/*.copyright ||
    fail "$library is compiled into the program, and the package has no copyright notice of $name"
done

# The files a desktop, man and the shells look for, where they look for them.
for path in usr/bin/biteline usr/lib/biteline/biteline-window.so \
    usr/lib/biteline/biteline-http.so \
    usr/share/man/man1/biteline.1.gz \
    usr/share/bash-completion/completions/biteline \
    usr/share/zsh/vendor-completions/_biteline \
    usr/share/fish/vendor_completions.d/biteline.fish \
    usr/share/applications/biteline.desktop \
    usr/share/metainfo/org.biteline.Biteline.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/biteline.svg \
    usr/share/icons/hicolor/48x48/apps/biteline.png \
    usr/share/icons/hicolor/256x256/apps/biteline.png \
    usr/share/doc/biteline/README.md usr/share/doc/biteline/LICENSE \
    usr/share/doc/biteline/CREDITS.md; do
  [[ -s $root/$path ]] || fail "the package has no /$path"
done
# Nothing outside /usr, and nothing of a user's.
while read -r path; do
  case $path in
    ./ | ./usr | ./usr/*) ;;
    *) fail "the package installs $path outside /usr" ;;
  esac
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's:/$::')

# The packaged program, run from elsewhere.
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
export TZ=EST5EDT,M4.1.0,M10.5.0
[[ $("$program" --version) == "biteline $version" ]] ||
  fail "the packaged program says '$("$program" --version)', the package is $version"
"$program" day --place Amherst --date 06-21 >day.txt || fail "the packaged program's day failed"
"$built" day --place Amherst --date 06-21 >built-day.txt
cmp -s day.txt built-day.txt || fail "the packaged program's day differs from the built one's"
grep -q Amherst day.txt || fail "the day report does not name Amherst"
"$program" chart --place 6/4/4 --date 06-21 --png chart.png || fail "the packaged chart failed"
"$built" chart --place 6/4/4 --date 06-21 --png built-chart.png
cmp -s chart.png built-chart.png || fail "the packaged program's chart differs from the built one's"
[[ $(head -c 8 chart.png | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
  fail "the chart is no PNG"

# The manual page as man shows it.
MANWIDTH=80 man -l "$root/usr/share/man/man1/biteline.1.gz" >man.txt 2>man.err ||
  fail "man could not show the packaged manual page"
grep -q '^NAME' man.txt || fail "the packaged manual page has no NAME"
[[ ! -s man.err ]] || fail "man: $(cat man.err)"

# The window face, started as the desktop entry starts it: the program loads the module the
# package put beside it (not the build tree's), stays up and ends on SIGTERM as Quit ends it.
if command -v Xvfb >/dev/null; then
  exec 3>"$scratch/display"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 2>"$scratch/xvfb.log" &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
  [[ -s $scratch/display ]] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
  entryExec=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/biteline.desktop")
  [[ -n $entryExec ]] || fail "the desktop entry has no Exec"
  read -ra entryExec <<<"${entryExec//%[fFuUik]/}"
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u BITELINE_DISPLAY PATH="$root/usr/bin:$PATH" \
    DISPLAY=":$(head -1 "$scratch/display")" SDL_AUDIODRIVER=dummy \
    BITELINE_PROFILE="$PWD/profile.fil" "${entryExec[@]}" </dev/null >window.out 2>window.err &
  shown=$!
  loaded=
  for _ in $(seq 100); do
    kill -0 "$shown" 2>/dev/null || break
    loaded=$(grep -m1 -o '/[^ ]*biteline-window\.so' "/proc/$shown/maps" 2>/dev/null || true)
    [[ -n $loaded ]] && break
    sleep 0.1
  done
  [[ -n $loaded ]] || { cat window.err >&2; fail "the window face did not load its module"; }
  [[ $loaded == "$module" ]] || fail "the window face loaded $loaded, not the package's $module"
  sleep 1
  kill -0 "$shown" 2>/dev/null || { cat window.err >&2; fail "the window face ended by itself"; }
  kill -TERM "$shown"
  status=0
  wait "$shown" || status=$?
  [[ $status -eq 0 ]] || fail "the window face ended with status $status: $(cat window.err)"
  [[ ! -s window.err ]] || fail "the window face said: $(cat window.err)"
  [[ -s profile.fil ]] || fail "the window face saved no profile at its end"
fi
echo "packaged program works"
