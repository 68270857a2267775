#!/bin/sh
# Writes docs/coverage.svg from setupgen's catalogue: the receiver band as the axis, a strip
# with how many setups cover each MHz and the uncovered gaps, then one bar per entry from rf1
# to rf2 in catalogue order, each labelled with its name, and the pairs that print the same
# rf1 and rf2 marked.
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
# How many setups cover all of lo to hi.
function covering(lo, hi,    i, c) {
    c = 0
    for (i = 1; i <= n; i++)
        if (rf1[i] <= lo && rf2[i] >= hi) c++
    return c
}
$1 == "Name" { n++; name[n] = $3 }
$1 == "rf1" { rf1[n] = $3 + 0 }
$1 == "rf2" { rf2[n] = $3 + 0 }
END {
    if (n == 0) { print "make-coverage-svg: no entries in the catalogue" > "/dev/stderr"; exit 1 }
    bandlow = 79700; bandhigh = 96200
    low = rf1[1]; high = rf2[1]
    for (i = 1; i <= n; i++) {
        if (rf1[i] < low) low = rf1[i]
        if (rf2[i] > high) high = rf2[i]
    }
    # The pairs that print the same rf1 and rf2.
    pairs = 0
    for (i = 1; i <= n; i++)
        for (j = i + 1; j <= n; j++)
            if (rf1[i] == rf1[j] && rf2[i] == rf2[j]) { pairs++; first[pairs] = i; second[pairs] = j }

    left = 100; right = left + 680; row = 14
    strip = 74; striph = 22; top = strip + striph + 44; bottom = top + n * row
    width = 800; height = bottom + 44
    printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"12\">\n", width, height, width, height
    printf "<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", width, height
    printf "<text x=\"%d\" y=\"20\" font-size=\"15\" font-weight=\"bold\">Sky-frequency coverage of the %d setups (rf1 to rf2)</text>\n", left, n
    printf "<text class=\"caption\" x=\"%d\" y=\"38\" font-size=\"11\">%d setups cover %d-%d MHz of the %d-%d MHz band; = marks the %d pairs with the same rf1 and rf2.</text>\n", left, n, low, high, bandlow, bandhigh, pairs
    for (ghz = 80; ghz <= 96; ghz++) {
        line(x(ghz * 1000), strip, x(ghz * 1000), bottom, "stroke=\"#dddddd\"")
        printf "<text x=\"%.2f\" y=\"%d\" text-anchor=\"middle\">%d</text>\n", x(ghz * 1000), bottom + 16, ghz
    }
    printf "<text x=\"%.2f\" y=\"%d\" text-anchor=\"middle\">GHz</text>\n", (left + right) / 2, bottom + 34
    # The band edges, dashed, labelled above the plot.
    split(bandlow " " bandhigh, edge, " ")
    for (i = 1; i <= 2; i++) {
        line(x(edge[i]), strip - 6, x(edge[i]), bottom, "stroke=\"#c0392b\" stroke-width=\"1.5\" stroke-dasharray=\"5,3\"")
        printf "<text x=\"%.2f\" y=\"%d\" text-anchor=\"%s\" fill=\"#c0392b\">band edge %.1f GHz</text>\n", x(edge[i]), strip - 10, i == 1 ? "start" : "end", edge[i] / 1000
    }

    # The strip: the band cut at every edge, each piece shaded by how many setups cover it.
    split("#fbe3e0 #d6e4f0 #a9c6e2 #6f9fcf #2e6da4 #1d4770 #0f2a45", shade, " ")
    cuts = 0
    cut[++cuts] = bandlow; cut[++cuts] = bandhigh
    for (i = 1; i <= n; i++) { cut[++cuts] = rf1[i]; cut[++cuts] = rf2[i] }
    # Sorted and without repeats (insertion sort: a few hundred values).
    for (i = 2; i <= cuts; i++)
        for (j = i; j > 1 && cut[j - 1] > cut[j]; j--) { t = cut[j]; cut[j] = cut[j - 1]; cut[j - 1] = t }
    m = 0
    for (i = 1; i <= cuts; i++)
        if (m == 0 || cut[i] != at[m]) at[++m] = cut[i]
    printf "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">setups per MHz</text>\n", left - 6, strip + 15
    maxc = 0
    for (i = 1; i < m; ) {
        c = covering(at[i], at[i + 1])
        for (j = i + 1; j < m && covering(at[j], at[j + 1]) == c; j++) ;
        if (c > maxc) maxc = c
        if (c == 0) {
            printf "<rect class=\"gap\" x=\"%.2f\" y=\"%d\" width=\"%.2f\" height=\"%d\" fill=\"#c0392b\"><title>gap: no setup covers %d-%d MHz</title></rect>\n", x(at[i]), strip, (at[j] - at[i]) / 25, striph, at[i], at[j]
            gaps++
            line(x(at[i]), strip + striph, x(at[i]), strip + striph + 6, "stroke=\"#c0392b\"")
            printf "<text x=\"%.2f\" y=\"%d\" text-anchor=\"%s\" fill=\"#c0392b\">gap %d-%d MHz</text>\n", x(at[i]), strip + striph + 17, at[i] == bandlow ? "start" : "end", at[i], at[j]
        } else {
            printf "<rect class=\"cover\" x=\"%.2f\" y=\"%d\" width=\"%.2f\" height=\"%d\" fill=\"%s\"><title>%d setup%s: %d-%d MHz</title></rect>\n", x(at[i]), strip, (at[j] - at[i]) / 25, striph, shade[c + 1], c, c == 1 ? "" : "s", at[i], at[j]
        }
        i = j
    }
    # Its key, between the gap labels.
    kx = left + 200
    printf "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">setups:</text>\n", kx - 4, strip + striph + 17
    for (c = 0; c <= maxc; c++) {
        printf "<rect x=\"%d\" y=\"%d\" width=\"24\" height=\"12\" fill=\"%s\"/>\n", kx + c * 40, strip + striph + 7, shade[c + 1]
        printf "<text x=\"%d\" y=\"%d\">%d</text>\n", kx + c * 40 + 27, strip + striph + 17, c
    }

    for (i = 1; i <= n; i++) {
        y = top + (i - 1) * row
        printf "<text x=\"%d\" y=\"%d\" text-anchor=\"end\" font-family=\"monospace\">%s</text>\n", left - 6, y + 11, name[i]
        printf "<rect class=\"setup\" x=\"%.2f\" y=\"%d\" width=\"%.2f\" height=\"%d\" fill=\"#2e6da4\"><title>%s: %d to %d MHz</title></rect>\n", x(rf1[i]), y + 2, (rf2[i] - rf1[i]) / 25, row - 3, name[i], rf1[i], rf2[i]
    }
    # Each pair with the same printed edges: a bracket and = before the two names.
    for (p = 1; p <= pairs; p++) {
        y1 = top + (first[p] - 1) * row + 7; y2 = top + (second[p] - 1) * row + 7
        printf "<path class=\"pair\" d=\"M 30 %d h -6 v %d h 6\" fill=\"none\" stroke=\"#8e44ad\"><title>%s and %s: the same rf1 and rf2, %d to %d MHz</title></path>\n", y1, y2 - y1, name[first[p]], name[second[p]], rf1[first[p]], rf2[first[p]]
        printf "<text x=\"%d\" y=\"%d\" text-anchor=\"end\" fill=\"#8e44ad\">=</text>\n", 22, (y1 + y2) / 2 + 4
    }
    line(left, bottom, right, bottom, "stroke=\"#333333\"")
    print "</svg>"
}'
