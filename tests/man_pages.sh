#!/usr/bin/env bash
# Checks the manual pages: groff renders them with no warning, man shows every section,
# and the example runs in numecho's and setupfind's pages are what the programs write.
# Usage: man_pages.sh NUMECHO SETUPFIND PAGE...
set -euo pipefail
numecho=$1
setupfind=$2
status=0
problem() { echo "$*" >&2; status=1; }

for page in "${@:3}"; do
    warnings=$(groff -ww -mandoc -Tutf8 -z "$page" 2>&1) || problem "$page: groff failed"
    [ -z "$warnings" ] || problem "$page: groff warns: $warnings"
    shown=$(MANWIDTH=80 man -P cat -l "$page" 2>/dev/null) || problem "$page: man -l failed"
    for section in NAME SYNOPSIS DESCRIPTION "OUTPUT FORMAT" "EXIT STATUS" DIAGNOSTICS EXAMPLES "SEE ALSO"; do
        grep -qx "$section" <<<"$shown" || problem "$page: no section $section"
    done
    case $page in
    *numecho.1)
        grep -qx "INPUT FORMAT" <<<"$shown" || problem "$page: no section INPUT FORMAT"
        # The page shows the command and its output, indented, as one block.
        if output=$(printf '123\n98765.432\n' | "$numecho"); then
            want=$(printf '%s\n' "\$ printf '123\\n98765.432\\n' | numecho" "$output" |
                   sed 's/^/              /')
            block=$(awk '/^ *\$ printf/ { show = 1 } show && /^$/ { exit } show' <<<"$shown")
            [ "$block" = "$want" ] ||
                problem "$page: example differs from numecho's output:" $'\n'"$block" $'\nwant\n'"$want"
        else
            problem "$page: numecho failed on the example's input"
        fi
        ;;
    *setupfind.1)
        grep -qx "OPTIONS" <<<"$shown" || problem "$page: no section OPTIONS"
        # The page shows the command and its output, indented, as one block.
        output=$("$setupfind" 86243) || problem "$page: setupfind failed on the example"
        want=$(printf '%s\n' "\$ setupfind 86243" "$output" | sed 's/^/              /')
        block=$(awk '/^ *\$ setupfind/ { show = 1 } show && /^$/ { exit } show' <<<"$shown")
        [ "$block" = "$want" ] ||
            problem "$page: example differs from setupfind's output:" $'\n'"$block" $'\nwant\n'"$want"
        ;;
    esac
done
[ $status -ne 0 ] || echo "manual pages render cleanly: ${*:3}"
exit $status
