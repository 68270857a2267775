#!/usr/bin/env bash
# Fails unless each program given carries the hardening the README claims for a build with
# ORVA_HARDENING: position-independent, relocations read-only and bound at start-up (full
# RELRO), stack protection and, with --fortified, fortified C library calls.
#
# A fortified program imports at least one checking __*_chk variant. One that imports none
# may simply call no function that fortification guards (setupgen formats its text itself and
# writes it with write(2)). Such a program passes only if it imports no C library function
# whose __*_chk variant the C library LIBC has, and if every C++ compile command in the
# compilation database COMMANDS defines _FORTIFY_SOURCE to a level of 1 or more, so that any
# such call would have been checked.
# Usage: hardening.sh [--fortified LIBC COMMANDS] PROGRAM...
set -euo pipefail
fortified=false
if [ "${1:-}" = --fortified ]; then
    fortified=true
    libc=$2
    commands=$3
    shift 3
    # The functions that have a checking variant, as the C library exports them.
    guarded=$(readelf --dyn-syms -W "$libc" | sed -n 's/.* __\([A-Za-z0-9_]*\)_chk@.*/\1/p' |
              sort -u)
    [ -n "$guarded" ] || { echo "$libc: no __*_chk functions: not the C library?" >&2; exit 1; }
    # Compile commands of C++ files whose last word on _FORTIFY_SOURCE is not a level >= 1.
    unfortified=$(grep '"command":.*\.cpp' "$commands" | while IFS= read -r line; do
        last=$(grep -Eo -- '-[DU] ?_FORTIFY_SOURCE(=[0-9]+)?' <<<"$line" | tail -n 1 || true)
        grep -Eq -- '^-D ?_FORTIFY_SOURCE=[1-9]' <<<"$last" ||
            sed -n 's/.* \([^ ]*\.cpp\)".*/\1/p' <<<"$line"
    done)
    grep -q '"command":.*\.cpp' "$commands" || unfortified="$commands: no C++ compile commands"
fi
status=0
with_checks=""
without=""
for program in "$@"; do
    problem() { echo "$program: $*" >&2; status=1; }
    header=$(readelf -hW "$program")
    dynamic=$(readelf -dW "$program")
    segments=$(readelf -lW "$program")
    # The name follows UND; ppc64el puts a [<localentry>: 8] column before it.
    imports=$(readelf --dyn-syms -W "$program" | sed -n 's/.* UND \([^ @]*\).*/\1/p' | sort -u)

    grep -Eq 'Type: +DYN' <<<"$header" && grep -Eq '\(FLAGS_1\).*\bPIE\b' <<<"$dynamic" ||
        problem "not a position-independent executable"
    grep -q 'GNU_RELRO' <<<"$segments" || problem "no read-only relocations (RELRO)"
    grep -Eq '\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic" ||
        problem "relocations not bound at start-up (BIND_NOW)"
    grep -qx '__stack_chk_fail' <<<"$imports" || problem "no stack protector (__stack_chk_fail)"
    if $fortified; then
        if grep -Ev '^__stack_chk_fail$' <<<"$imports" | grep -Eq '^__.*_chk$'; then
            with_checks+=" $program"
        else
            unchecked=$(comm -12 <(echo "$imports") <(echo "$guarded") | tr '\n' ' ')
            [ -z "$unchecked" ] ||
                problem "no fortified calls, yet it calls ${unchecked}unchecked"
            [ -z "$unfortified" ] ||
                problem "no fortified calls, and compiled without _FORTIFY_SOURCE:" $unfortified
            without+=" $program"
        fi
    fi
done
if [ $status -eq 0 ]; then
    echo "hardened: PIE, full RELRO, stack protector:" "$@"
    [ -z "$with_checks" ] || echo "fortified calls:$with_checks"
    [ -z "$without" ] ||
        echo "no call that fortification guards, all C++ built with _FORTIFY_SOURCE:$without"
fi
exit $status
