#!/usr/bin/env bash
# Fails if any program given needs a shared library beyond the C library, the dynamic loader
# and the libraries named after it (a C++ runtime, libgcc_s, or libm where it is not named).
# readelf reads a program of any architecture.
# Usage: needs_only_libc.sh PROGRAM[=LIBRARY,...]...
#   e.g. needs_only_libc.sh bin/setupgen bin/setupfind=libm.so.6,liberfa.so.1
set -euo pipefail
status=0
for arg in "$@"; do
    program=${arg%%=*}
    allowed='libc\.so\.[0-9]+|ld-linux[-a-z0-9_]*\.so\.[0-9]+|ld64\.so\.[0-9]+|ld\.so\.[0-9]+'
    if [ "$arg" != "$program" ]; then
        IFS=, read -ra extra <<<"${arg#*=}"
        for library in "${extra[@]}"; do
            allowed+="|${library//./\\.}"
        done
    fi
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    others=$(grep -Ev "^($allowed)\$" <<<"$needed" || true)
    if [ -n "$others" ]; then
        echo "$program needs more than it may:" $others >&2
        status=1
    else
        echo "$program needs only:" $needed
    fi
done
exit $status
