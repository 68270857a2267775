#!/usr/bin/env bash
# Fails if a program's initialised data (.data) reaches MAX bytes: a large array that starts
# as anything but zeros belongs in .bss, where it takes no room in the program's file.
# readelf reads a program of any architecture.
# Usage: initialised_data.sh MAX PROGRAM...
set -euo pipefail
max=$1
shift
status=0
for program in "$@"; do
    # "[Nr] .data PROGBITS Address Off Size ...": the size is the fourth field after the name.
    hex=$(readelf -S -W "$program" | sed -n 's/.*\] \.data  *[A-Z]*  *[0-9a-f]*  *[0-9a-f]*  *\([0-9a-f]*\) .*/\1/p')
    size=$((16#${hex:-0}))
    if [ "$size" -ge "$max" ]; then
        echo "$program carries $size bytes of initialised data, not under $max" >&2
        status=1
    else
        echo "$program carries $size bytes of initialised data"
    fi
done
exit $status
