#!/usr/bin/env bash
# Shows that numecho reads a line of any length in bounded memory: a 300 MB first line
# is read with the address space capped far below its size, and the peak resident
# size is the same as for a short line.
# Usage: bench/long_line.sh [numecho] [megabytes]
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
numecho=${1:-$top/build/numecho/numecho}
mb=${2:-300}
cap_kb=65536

long_input() {
    head -c $((mb * 1000000)) /dev/zero | tr '\0' '7'
    printf '\n2.1\n'
}

peak_kb() {  # peak resident set of numecho reading standard input, in KiB
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f '%M' "$numecho" 2>&1 >/dev/null | tail -n 1
    else
        "$numecho" >/dev/null && echo "?"
    fi
}

expected=$(printf '%s\n' ' a many-digit number to 15 dig' '***************' \
    ' a many-digit number to 15 dig' '          2.100          2.100')
got=$(long_input | (ulimit -v $cap_kb; "$numecho"))
if [ "$got" != "$expected" ]; then
    echo "long_line: numecho failed on a ${mb} MB line under a ${cap_kb} KiB address-space cap" >&2
    exit 1
fi
short=$(printf '1.\n2.1\n' | peak_kb)
long=$(long_input | peak_kb)
echo "long_line: ${mb} MB line read under a ${cap_kb} KiB cap; peak RSS ${long} KiB (short line: ${short} KiB)"
