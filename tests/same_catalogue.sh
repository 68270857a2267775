#!/usr/bin/env bash
# Fails unless every setupgen given writes the same catalogue, byte for byte.
# Usage: same_catalogue.sh SETUPGEN OTHER_SETUPGEN...
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 SETUPGEN OTHER_SETUPGEN..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" >"$work/reference"
status=0
for other in "${@:2}"; do
    [ -x "$other" ] || { echo "$other: not built; build that preset first" >&2; status=1; continue; }
    "$other" >"$work/other"
    if ! cmp "$work/reference" "$work/other"; then
        echo "catalogue of $other differs from that of $1" >&2
        status=1
    fi
done
[ $status -ne 0 ] || echo "$# builds write the same $(wc -c <"$work/reference") bytes"
exit $status
