#!/bin/sh
# Fails when the committed coverage figure is not what the built setupgen's catalogue draws,
# and when the figure the generator draws does not show that catalogue: each bar from its
# entry's rf1 to its rf2 (100 px from the left at 79500 MHz, 25 MHz a pixel) titled with its
# name, in catalogue order; the gaps the catalogue leaves in the band; the pairs of entries
# that print the same rf1 and rf2.
# Usage: coverage_figure.sh GENERATOR SETUPGEN FIGURE
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" "$2" >"$work/coverage.svg"
"$2" >"$work/catalogue"
LC_ALL=C awk '
function px(mhz) { return sprintf("%.2f", 100 + (mhz - 79500) / 25) }
function len(mhz) { return sprintf("%.2f", mhz / 25) }
function attr(line, a,    s) {
    if (!match(line, " " a "=\"[^\"]*\"")) return ""
    s = substr(line, RSTART + length(a) + 3, RLENGTH - length(a) + -4)
    return s
}
function title(line) {
    if (!match(line, "<title>[^<]*</title>")) return ""
    return substr(line, RSTART + 7, RLENGTH - 15)
}
function problem(text) { print "coverage figure: " text > "/dev/stderr"; bad = 1 }
FNR == NR {
    if ($1 == "Name") name[++n] = $3
    if ($1 == "rf1") rf1[n] = $3 + 0
    if ($1 == "rf2") rf2[n] = $3 + 0
    next
}
/class="setup"/ {
    b++
    want = name[b] ": " rf1[b] " to " rf2[b] " MHz"
    if (title($0) != want) problem("bar " b " is titled \"" title($0) "\", not \"" want "\"")
    if (attr($0, "x") != px(rf1[b]) || attr($0, "width") != len(rf2[b] - rf1[b]))
        problem("bar " b " (" name[b] ") does not span " rf1[b] " to " rf2[b] " MHz")
}
/class="gap"/ { gap[++g] = attr($0, "x") " " attr($0, "width") }
/class="pair"/ { pair[title($0)] = 1; p++ }
END {
    if (b != n) problem(b " bars for " n " entries")
    low = rf1[1]; high = rf2[1]
    for (i = 1; i <= n; i++) {
        if (rf1[i] < low) low = rf1[i]
        if (rf2[i] > high) high = rf2[i]
    }
    if (g != 2 || gap[1] != px(79700) " " len(low - 79700) || gap[2] != px(high) " " len(96200 - high))
        problem("the gaps are not 79700-" low " and " high "-96200 MHz")
    pairs = 0
    for (i = 1; i <= n; i++)
        for (j = i + 1; j <= n; j++)
            if (rf1[i] == rf1[j] && rf2[i] == rf2[j]) {
                pairs++
                t = name[i] " and " name[j] ": the same rf1 and rf2, " rf1[i] " to " rf2[i] " MHz"
                if (!(t in pair)) problem("no mark for " name[i] " and " name[j])
            }
    if (p != pairs) problem(p " pair marks for " pairs " pairs")
    exit bad
}' "$work/catalogue" "$work/coverage.svg" || {
    echo "$1 does not draw the catalogue" >&2
    exit 1
}
if ! cmp "$work/coverage.svg" "$3"; then
    echo "$3 is out of date; regenerate it from the source folder with" >&2
    echo "  docs/make-coverage-svg.sh build/release/setupgen/setupgen > docs/coverage.svg" >&2
    exit 1
fi
echo "$3 matches the catalogue"
