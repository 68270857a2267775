#!/bin/sh
# Checks that setupfind's picture of COUNT lines spread evenly over 80000 to 96000 MHz stays
# within 2 MiB, with and without a plan, and that plan_picture.sh finds it legible: every
# setup drawn, every row's line marked (beyond 1000 marks the named ones and the ranges of
# the others), and the count named and its rule stated.
# Usage: bounded_picture.sh SETUPFIND PLAN_PICTURE COUNT
set -eu
setupfind=$1
plan_picture=$2
count=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$count" 'BEGIN { for (i = 0; i < n; i++) printf "%.3f L%d\n", 80000 + i * 16000 / n, i }' \
    >"$work/lines"
for plan in "" --plan; do
    "$setupfind" --svg $plan <"$work/lines" >"$work/picture.svg" 2>/dev/null || [ $? -eq 1 ]
    size=$(wc -c <"$work/picture.svg")
    if [ "$size" -gt 2097152 ]; then
        echo "the picture of $count lines${plan:+ with $plan} takes $size bytes" >&2
        exit 1
    fi
    sh "$plan_picture" "$setupfind" "$work/lines" - $plan
done
