#!/bin/sh
# Checks setupfind's picture against the same run's table: xmllint takes it as XML,
# rsvg-convert renders it, and each setup's band and each line's mark stand where the --tsv
# rows put them (a band 720 px wide from x = 120 px for rf1 to rf2; a mark at 720 px per
# 512 MHz from rf1, in hundredths of a pixel rounded half up). Then, unless FIGURE is -,
# that FIGURE is what the program draws now.
# Usage: plan_picture.sh SETUPFIND LINES FIGURE [OPTION]...
set -eu
setupfind=$1
lines=$2
figure=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Status 1 says that some line is held by no setup; that is part of the picture.
"$setupfind" --svg "$@" <"$lines" >"$work/picture.svg" 2>/dev/null || [ $? -eq 1 ]
"$setupfind" --tsv "$@" <"$lines" >"$work/rows.tsv" 2>/dev/null || [ $? -eq 1 ]
xmllint --noout "$work/picture.svg"
rsvg-convert -o "$work/picture.png" "$work/picture.svg"
[ -s "$work/picture.png" ] || { echo "rsvg-convert drew nothing" >&2; exit 1; }
LC_ALL=C awk -F '\t' '
function attr(line, a,    s) {
    if (!match(line, " " a "=\"[^\"]*\"")) return ""
    return substr(line, RSTART + length(a) + 3, RLENGTH - length(a) - 4)
}
function khz(mhz) { return int(mhz * 1000 + 0.5) }
function x(setup, mhz,    h) {
    h = 12000 + int(((khz(mhz) - khz(rf1[setup])) * 9 + 32) / 64)
    return sprintf("%d.%02d", int(h / 100), h % 100)
}
function unescape(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
    gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
    return s
}
function problem(text) { print "picture: " text > "/dev/stderr"; bad = 1 }
# A name as the picture shows it, from the TSV form (\t, \r, \n and \\ for those bytes):
# a backslash doubled and a control byte as a backslash and three octal digits.
function shown(tsv,    i, c, s) {
    s = ""
    for (i = 1; i <= length(tsv); i++) {
        c = substr(tsv, i, 1)
        if (c == "\\") {
            c = substr(tsv, ++i, 1)
            c = c == "t" ? "\t" : c == "r" ? "\r" : c == "n" ? "\n" : c
        }
        if (c == "\\") s = s "\\\\"
        else if (code[c] < 32 || code[c] == 127) s = s sprintf("\\%03o", code[c])
        else s = s c
    }
    return s
}
BEGIN { for (i = 1; i < 256; i++) code[sprintf("%c", i)] = i }
FNR == NR {
    if (FNR == 1) next
    rows++
    rf1[$2] = $3; rf2[$2] = $4
    # With a list of sources a mark names its source after the line: "NAME (SOURCE)".
    row[$2, shown($10) (NF > 10 ? " (" shown($11) ")" : "")] = $1 " " $8
    next
}
/class="panel"/ { setup = attr($0, "data-setup"); panels++ }
/class="band"/ {
    if (!(setup in rf1)) problem("a band for " setup ", which no row names")
    else if (attr($0, "data-rf1") != rf1[setup] || attr($0, "data-rf2") != rf2[setup] ||
             attr($0, "x") != "120" || attr($0, "width") != "720")
        problem("the band of " setup " does not span " rf1[setup] " to " rf2[setup] " MHz")
}
/class="mark"/ {
    marks++
    name = $0; sub(/.*<title>/, "", name); sub(/: [^:]*<\/title>.*/, "", name)
    name = unescape(name)
    f = attr($0, "data-frequency")
    want = row[setup, name]
    if (want == "") problem("a mark for " name " in " setup ", which no row shows")
    else if (want != f " " attr($0, "data-margin"))
        problem(name " in " setup ": mark at " f " MHz, margin " attr($0, "data-margin") "; row " want)
    else if (attr($0, "x1") != x(setup, f))
        problem(name " in " setup ": mark at x " attr($0, "x1") ", not " x(setup, f))
    last_f = f
}
/class="window"/ {
    lo = attr($0, "data-low"); hi = attr($0, "data-high")
    if (last_f != lo && last_f != hi) problem("a window " lo "-" hi " without its mark at an end")
    split(x(setup, lo) " " x(setup, hi), ends, " ")
    if (attr($0, "x") != ends[1] || attr($0, "width") != sprintf("%.2f", ends[2] - ends[1]))
        problem("the window " lo "-" hi " in " setup " is not drawn to scale")
}
END {
    if (marks != rows) problem(marks " marks for " rows " rows")
    if (panels == 0 && rows > 0) problem("no panel")
    exit bad
}' "$work/rows.tsv" "$work/picture.svg"
if [ "$figure" != - ] && ! cmp "$work/picture.svg" "$figure"; then
    echo "$figure is out of date; draw it again from the source folder with" >&2
    echo "  build/release/setupfind/setupfind --svg $* < $lines > $figure" >&2
    exit 1
fi
echo "the picture shows what the table says"
