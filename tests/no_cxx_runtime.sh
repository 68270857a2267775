#!/usr/bin/env bash
# Fails if the program given needs a C++ runtime library (libstdc++, libc++) at run time.
# Usage: no_cxx_runtime.sh PROGRAM
set -euo pipefail
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if grep -E '^lib(stdc|c)\+\+' <<<"$needed" >&2; then
    echo "$1 needs the C++ runtime" >&2
    exit 1
fi
echo "$1 needs only:" $needed
