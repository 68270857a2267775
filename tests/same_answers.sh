#!/usr/bin/env bash
# Fails unless two setupfind programs give the same standard output, standard error and exit
# status, byte for byte, for each run of the table below: tables, plans and pictures, with
# and without the frame correction, and refusals.
# Usage: same_answers.sh SETUPFIND OTHER_SETUPFIND SEMESTER_LINES ODD_NAMES_LINES
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 SETUPFIND OTHER_SETUPFIND SEMESTER_LINES ODD_NAMES_LINES" >&2; exit 2; }
setupfind=$1 other=$2 semester=$3 odd=$4
[ -x "$other" ] || { echo "$other: not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

orion='--source=05:35:14.5,-05:22:30 --velocity=9 --site=-3.4,37.07,2850'
# Each run: the file read as standard input (- for none), then the arguments.
runs=(
    "$semester --plan $orion --at=2026-10-01/2027-04-01"
    "$semester --plan --svg $orion --at=2026-10-01/2027-04-01"
    "$semester --tsv $orion --at=2027-01-15T03:30"
    "$semester --tsv --source=83.81,-5.37 --velocity=9 --convention=optical --frame=bary --at=2026-12-01"
    "$semester --redshift=0.0123 --source=05:35:14.5,-05:22:30 --at=2026-12-01 --margin=20"
    "$odd --margin=40"
    "$odd --svg --plan"
    "- 86243.44 115.271GHz 70000"
    "- --velocity=fast 86243.44"
    "$semester $orion --at=2027-02-29"
)
# What program prints for a run, standard output, then standard error, then its status.
answer() {
    local program=$1 input=$2 code=0
    shift 2
    "$program" "$@" <"$input" >"$work/out" 2>"$work/err" || code=$?
    cat "$work/out" "$work/err"
    echo "status $code"
}

status=0
for run in "${runs[@]}"; do
    read -r input args <<<"$run"
    [ "$input" != - ] || input=/dev/null
    # shellcheck disable=SC2086 # the arguments are words
    answer "$setupfind" "$input" $args >"$work/this"
    # shellcheck disable=SC2086
    answer "$other" "$input" $args >"$work/other"
    if ! cmp -s "$work/this" "$work/other"; then
        echo "differs: setupfind $args <$input" >&2
        diff "$work/this" "$work/other" | head -20 >&2 || true
        status=1
    fi
done
[ $status -ne 0 ] || echo "${#runs[@]} runs give the same bytes"
exit $status
