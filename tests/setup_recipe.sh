#!/usr/bin/env bash
# Runs the lookup that README.md and setupgen's manual page show for finding the setups that
# cover a frequency, and checks the output and the miss both show against setupfind's.
# Usage: setup_recipe.sh SETUPFIND README SETUPGEN_PAGE
set -euo pipefail
setupfind=$1
readme=$2
page=$(MANWIDTH=200 man -P cat -l "$3" 2>/dev/null)
status=0
problem() { echo "$*" >&2; status=1; }

got=$("$setupfind" 86243) || problem "setupfind 86243 failed"
want_miss=$("$setupfind" 79705 2>&1 >/dev/null) && problem "setupfind 79705 gave status 0"
grep -qx '    setupfind 86243' "$readme" || problem "$readme: no \`setupfind 86243\`"
grep -qx ' *setupfind 86243' <<<"$page" || problem "$3: no \`setupfind 86243\`"
readme_text=$(cat "$readme")
for where in readme page; do
    text=$([ $where = readme ] && echo "$readme_text" || echo "$page")
    shown=$(awk '/^ *setupfind 86243$/ { cmd = 1; next }
                 cmd && /^ *frequency  setup/ { show = 1 }
                 show && /^$/ { exit }
                 show' <<<"$text" | sed 's/^ *//')
    [ "$shown" = "$(sed 's/^ *//' <<<"$got")" ] ||
        problem "$where shows"$'\n'"$shown"$'\n'"but setupfind 86243 prints"$'\n'"$got"
    grep -qxF -- "$want_miss" <<<"$(sed 's/^ *//' <<<"$text")" ||
        problem "$where does not show the miss for 79705: $want_miss"
done
[ $status -ne 0 ] || echo "the lookup prints what README and manual page show"
exit $status
