#!/usr/bin/env bash
# manual_test.sh MANUAL_PAGE PROGRAM README: the manual page renders without a warning and covers
# what the program and its README name: every option and command `--help` lists, every setting of
# README's Settings table, every exit status README and --help give, and the files the program
# reads and writes.
set -euo pipefail
page=$1 program=$2 readme=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# groff with every warning, and man as a user runs it.
groff -t -man -ww -z -Tutf8 "$page" 2>"$scratch/groff.err" || fail "groff failed"
[[ ! -s $scratch/groff.err ]] || fail "groff warns: $(cat "$scratch/groff.err")"
MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$scratch/man.txt" 2>"$scratch/man.err" ||
  fail "man failed"
[[ ! -s $scratch/man.err ]] || fail "man warns: $(cat "$scratch/man.err")"
grep -q '^NAME' "$scratch/man.txt" || fail "man shows no NAME"
# The text the checks read: no hyphenation, wide lines, no bold or underlining, ASCII hyphens,
# so that names are found as typed.
groff -t -man -Tutf8 -rHY=0 -rLL=120n -P-cbou "$page" 2>/dev/null |
  sed 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g' >"$scratch/man.txt"

# The text of one section of the rendered page (a heading at the left margin starts each). The
# checks read it from a string, not a pipe: grep -q leaves at its first match, and under pipefail
# the awk still writing into the closed pipe would fail the check.
section() { awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name); next } inside' "$scratch/man.txt"; }
# Whether a section has NAME as a term: a line of its own at the first indent, alone or first in
# a list of terms ("--help, -h", "--year YYYY|now").
hasTerm() {
  grep -Eq -- "^ {7}([^ ].*, )?$(sed 's/[][\.|*^$]/\\&/g' <<<"$2")([ ,].*)?$" <<<"$(section "$1")"
}

for heading in NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS ENVIRONMENT FILES "EXIT STATUS"; do
  grep -qx "$heading" "$scratch/man.txt" || fail "no section $heading"
done

"$program" --help >"$scratch/help.txt"
options=$(grep -oE -- '(^|[^A-Za-z0-9-])--?[a-z][a-z-]*' "$scratch/help.txt" |
  sed 's/^[^-]*//' | sort -u)
[[ $(wc -l <<<"$options") -ge 10 ]] || fail "found too few options in --help: $options"
for option in $options; do
  hasTerm OPTIONS "$option" || fail "OPTIONS does not describe $option, which --help lists"
done

commands=$(awk '/^Commands:/ { inside = 1; next } /^[^ ]/ { inside = 0 }
  inside && /^  [a-z]/ { print $1 }' "$scratch/help.txt")
[[ -n $commands ]] || fail "found no commands in --help"
for command in $commands; do
  hasTerm COMMANDS "$command" || fail "COMMANDS does not describe $command, which --help lists"
  grep -Eq "^ +biteline $command( |$)" <<<"$(section SYNOPSIS)" ||
    fail "SYNOPSIS has no line for $command"
done

# README's Settings table: the names in its first column.
settings=$(awk '/^### Settings/ { inside = 1; next } /^#/ { inside = 0 }
  inside && /^\| `/ { print $2 }' FS='|' "$readme" | grep -oE '[A-Z][A-Z0-9_]+' | sort -u)
[[ $(wc -l <<<"$settings") -ge 10 ]] || fail "found too few settings in README: $settings"
for setting in $settings; do
  grep -Eq -- "^ {7}(.*[ ,])?$setting(,| |$)" <<<"$(section ENVIRONMENT)" ||
    fail "ENVIRONMENT does not describe $setting, which README's Settings table lists"
done

# The exit statuses README and --help give.
statuses=$( (grep -oE 'status [0-9]+' "$readme" | grep -oE '[0-9]+'
  grep -oE 'Exit status:.*' -A3 "$scratch/help.txt" | grep -oE '(^|[:,] )[0-9]+ ' |
    grep -oE '[0-9]+') | sort -un)
[[ $(wc -l <<<"$statuses") -ge 4 ]] || fail "found too few exit statuses: $statuses"
for status in $statuses; do
  hasTerm "EXIT STATUS" "$status" || fail "EXIT STATUS does not describe status $status"
done

# The files: the profile and where it is looked for, the port file, the ports, the module.
for file in userpro.fil USERPRO.FIL '~/.config/biteline/userpro.fil' XDG_CONFIG_HOME \
    BITELINE_PROFILE FMMDD.DAT /dev/usb/lp /dev/lp /dev/ttyS biteline-window.so; do
  grep -qF -- "$file" <<<"$(section FILES)" || fail "FILES does not name $file"
done

[[ $failures -eq 0 ]] || exit 1
echo "the manual page covers $(wc -w <<<"$options") options, $(wc -w <<<"$commands") commands," \
  "$(wc -w <<<"$settings") settings and $(wc -w <<<"$statuses") exit statuses"
