#!/usr/bin/env bash
# Fails unless each program given carries the hardening the README claims for a build with
# ORVA_HARDENING: position-independent, relocations read-only and bound at start-up (full
# RELRO), stack protection and, with --fortified, fortified C library calls. The programs
# call snprintf and fprintf, so a fortified build imports at least one checking __*_chk
# variant.
# Usage: hardening.sh [--fortified] PROGRAM...
set -euo pipefail
fortified=false
if [ "${1:-}" = --fortified ]; then
    fortified=true
    shift
fi
status=0
for program in "$@"; do
    problem() { echo "$program: $*" >&2; status=1; }
    header=$(readelf -hW "$program")
    dynamic=$(readelf -dW "$program")
    segments=$(readelf -lW "$program")
    # The name follows UND; ppc64el puts a [<localentry>: 8] column before it.
    imports=$(readelf --dyn-syms -W "$program" | sed -n 's/.* UND \([^ @]*\).*/\1/p')

    grep -Eq 'Type: +DYN' <<<"$header" && grep -Eq '\(FLAGS_1\).*\bPIE\b' <<<"$dynamic" ||
        problem "not a position-independent executable"
    grep -q 'GNU_RELRO' <<<"$segments" || problem "no read-only relocations (RELRO)"
    grep -Eq '\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic" ||
        problem "relocations not bound at start-up (BIND_NOW)"
    grep -qx '__stack_chk_fail' <<<"$imports" || problem "no stack protector (__stack_chk_fail)"
    ! $fortified || grep -Ev '^__stack_chk_fail$' <<<"$imports" | grep -Eq '^__.*_chk$' ||
        problem "no fortified C library calls (__*_chk)"
done
[ $status -ne 0 ] || echo "hardened: PIE, full RELRO, stack protector$($fortified && echo ", fortified calls"): $*"
exit $status
