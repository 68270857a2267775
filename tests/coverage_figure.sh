#!/bin/sh
# Fails when the committed coverage figure is not what the built setupgen's catalogue draws.
# Usage: coverage_figure.sh GENERATOR SETUPGEN FIGURE
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" "$2" >"$work/coverage.svg"
if ! cmp "$work/coverage.svg" "$3"; then
    echo "$3 is out of date; regenerate it from the source folder with" >&2
    echo "  docs/make-coverage-svg.sh build/release/setupgen/setupgen > docs/coverage.svg" >&2
    exit 1
fi
echo "$3 matches the catalogue"
