#!/usr/bin/env bash
# Fails if any program given needs a shared library beyond the C library and the dynamic
# loader (a C++ runtime, libm, libgcc_s). readelf reads a program of any architecture.
# Usage: needs_only_libc.sh PROGRAM...
set -euo pipefail
status=0
for program in "$@"; do
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    others=$(grep -Ev '^(libc\.so\.[0-9]+|ld-linux[-a-z0-9_]*\.so\.[0-9]+|ld64\.so\.[0-9]+)$' <<<"$needed" || true)
    if [ -n "$others" ]; then
        echo "$program needs more than the C library:" $others >&2
        status=1
    else
        echo "$program needs only:" $needed
    fi
done
exit $status
