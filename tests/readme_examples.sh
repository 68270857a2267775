#!/bin/sh
# Runs every example of README.md written as an indented "$ command" followed by what it
# prints, from the source folder with the built programs first on the PATH, and fails when
# one prints something else. With --exact-only, examples that correct for the observer's
# frame (--source) are left out: their last digits may differ by architecture.
# Usage: readme_examples.sh [--exact-only] README PROGRAM_DIR...
set -eu
exact_only=false
if [ "$1" = --exact-only ]; then
    exact_only=true
    shift
fi
readme=$1
shift
for dir in "$@"; do
    PATH=$dir:$PATH
done
export PATH
cd "$(dirname "$readme")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each example as two files: N.command, and N.shown with the indented lines that follow it.
awk -v dir="$work" '
    /^    \$ / { n++; cmd = dir "/" n ".command"; shown = dir "/" n ".shown"
                 print substr($0, 7) > cmd; close(cmd); printf "" > shown; close(shown)
                 taking = 1; next }
    taking && /^    / { print substr($0, 5) >> shown; close(shown); next }
    { taking = 0 }' "$readme"
status=0
count=0
for command in "$work"/*.command; do
    [ -e "$command" ] || break
    if $exact_only && grep -q -- --source "$command"; then
        continue
    fi
    count=$((count + 1))
    sh "$command" >"${command%.command}.got" 2>&1 || true
    if ! cmp -s "${command%.command}.got" "${command%.command}.shown"; then
        echo "README example \$ $(cat "$command") prints:" >&2
        cat "${command%.command}.got" >&2
        status=1
    fi
done
[ $count -gt 0 ] || { echo "no example found in $readme" >&2; exit 1; }
[ $status -ne 0 ] || echo "the $count examples of $readme print what it shows"
exit $status
