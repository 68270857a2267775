#!/bin/sh
# Writes docs/coverage.svg from setupgen's catalogue: the receiver band as the axis, one bar
# per entry from rf1 to rf2 in catalogue order, each labelled with its name.
# Usage: docs/make-coverage-svg.sh SETUPGEN > docs/coverage.svg
set -eu
[ $# -eq 1 ] || { echo "usage: $0 SETUPGEN > docs/coverage.svg" >&2; exit 2; }
catalogue=$("$1")
printf '%s\n' "$catalogue" | LC_ALL=C awk '
# The plot spans 79500 to 96500 MHz, one pixel per 25 MHz, beside a column of names.
function x(mhz) { return left + (mhz - 79500) / 25 }
function line(x1, y1, x2, y2, style) {
    printf "<line x1=\"%.2f\" y1=\"%d\" x2=\"%.2f\" y2=\"%d\" %s/>\n", x1, y1, x2, y2, style
}
$1 == "Name" { n++; name[n] = $3 }
$1 == "rf1" { lo[n] = $3 + 0 }
$1 == "rf2" { hi[n] = $3 + 0 }
END {
    if (n == 0) { print "make-coverage-svg: no entries in the catalogue" > "/dev/stderr"; exit 1 }
    left = 100; right = left + 680; row = 14; top = 56; bottom = top + n * row
    width = 800; height = bottom + 44
    printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"12\">\n", width, height, width, height
    printf "<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", width, height
    printf "<text x=\"%d\" y=\"20\" font-size=\"15\" font-weight=\"bold\">Sky-frequency coverage of the %d setups (rf1 to rf2)</text>\n", left, n
    for (ghz = 80; ghz <= 96; ghz++) {
        line(x(ghz * 1000), top, x(ghz * 1000), bottom, "stroke=\"#dddddd\"")
        printf "<text x=\"%.2f\" y=\"%d\" text-anchor=\"middle\">%d</text>\n", x(ghz * 1000), bottom + 16, ghz
    }
    printf "<text x=\"%.2f\" y=\"%d\" text-anchor=\"middle\">GHz</text>\n", (left + right) / 2, bottom + 34
    # The band edges, dashed, labelled above the plot.
    split("79700 96200", edge, " ")
    for (i = 1; i <= 2; i++) {
        line(x(edge[i]), top - 6, x(edge[i]), bottom, "stroke=\"#c0392b\" stroke-width=\"1.5\" stroke-dasharray=\"5,3\"")
        printf "<text x=\"%.2f\" y=\"%d\" text-anchor=\"%s\" fill=\"#c0392b\">band edge %.1f GHz</text>\n", x(edge[i]), top - 10, i == 1 ? "start" : "end", edge[i] / 1000
    }
    for (i = 1; i <= n; i++) {
        y = top + (i - 1) * row
        printf "<text x=\"%d\" y=\"%d\" text-anchor=\"end\" font-family=\"monospace\">%s</text>\n", left - 6, y + 11, name[i]
        printf "<rect x=\"%.2f\" y=\"%d\" width=\"%.2f\" height=\"%d\" fill=\"#2e6da4\"><title>%s: %d to %d MHz</title></rect>\n", x(lo[i]), y + 2, (hi[i] - lo[i]) / 25, row - 3, name[i], lo[i], hi[i]
    }
    line(left, bottom, right, bottom, "stroke=\"#333333\"")
    print "</svg>"
}'
