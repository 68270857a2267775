#!/usr/bin/env bash
# Runs the recipe that README.md and setupgen's manual page give for finding the setups that
# cover a frequency, and checks the output both show; a frequency nobody covers prints nothing.
# Usage: setup_recipe.sh SETUPGEN README SETUPGEN_PAGE
set -euo pipefail
PATH=$(cd "$(dirname "$1")" && pwd):$PATH
readme=$2
page=$(MANWIDTH=200 man -P cat -l "$3" 2>/dev/null | sed 's/^ *//')
status=0
problem() { echo "$*" >&2; status=1; }

recipe=$(grep -m 1 '^    setupgen | awk -v f=86243 ' "$readme" | sed 's/^    //') ||
    { echo "$readme: no recipe for 86243" >&2; exit 1; }
want=$'o3mm_ei\no3mm_ff'
got=$(bash -c "$recipe") || problem "the recipe failed"
[ "$got" = "$want" ] || problem "the recipe prints \"$got\", want \"$want\""
grep -qxF -- "$recipe" <<<"$page" || problem "$3: not the README's recipe"
for name in $want; do
    grep -qx "    $name" "$readme" || problem "$readme: does not show $name"
    grep -qx "$name" <<<"$page" || problem "$3: does not show $name"
done

got=$(bash -c "${recipe/f=86243/f=79705}") || problem "the recipe failed for 79705"
[ -z "$got" ] || problem "the recipe prints \"$got\" for 79705, covered by no setup"
[ $status -ne 0 ] || echo "the recipe prints what README and manual page show"
exit $status
