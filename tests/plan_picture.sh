#!/bin/sh
# Checks setupfind's picture against the same run's table: xmllint takes it as XML,
# rsvg-convert renders it, and each setup's band and each line's mark stand where the --tsv
# rows put them (a band 720 px wide from x = 120 px for rf1 to rf2; a mark at 720 px per
# 512 MHz from rf1, in hundredths of a pixel rounded half up), with a tick at every 100 MHz
# of each axis. Each label names its mark's line (the marks with a label come in the order
# of the labels, and their lines start above the sky axis), whole or cut with "...", spans
# its mark, stays inside the picture and overlaps no other label, by the widths the writer
# lays text out with (those of DejaVu Sans for ASCII, one em for any other character; a line
# 1.2 em high); a panel of at most 64 marks labels every one. Then, unless FIGURE is -, that
# FIGURE is what the program draws now.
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
# A name as the picture shows it, from the TSV form (\t, \r, \n and \\ for those bytes, a
# backslash and three octal digits for another control byte): a backslash doubled, a control
# byte as a backslash and three octal digits, and so the bytes of a C1 control, of a
# bidirectional control and of U+FFFE and U+FFFF.
function shown(tsv,    i, c, s, k) {
    s = ""
    for (i = 1; i <= length(tsv); i++) {
        c = substr(tsv, i, 1)
        if (c == "\\" && substr(tsv, i + 1, 1) ~ /[0-7]/) {
            s = s substr(tsv, i, 4); i += 3; continue
        }
        if (c == "\\") {
            c = substr(tsv, ++i, 1)
            c = c == "t" ? "\t" : c == "r" ? "\r" : c == "n" ? "\n" : c
        }
        if (c == "\\") s = s "\\\\"
        else if (code[c] < 32 || code[c] == 127) s = s sprintf("\\%03o", code[c])
        else s = s c
    }
    for (k = 1; k <= nescaped; k++) s = octal_all(s, escaped[k])
    return s
}
function octal_all(s, seq,    at, out, i) {
    out = ""
    while ((at = index(s, seq)) > 0) {
        out = out substr(s, 1, at - 1)
        for (i = 1; i <= length(seq); i++) out = out sprintf("\\%03o", code[substr(seq, i, 1)])
        s = substr(s, at + length(seq))
    }
    return out s
}
# The width of a text in thousandths of an em.
function width(text,    i, c, w) {
    w = 0
    for (i = 1; i <= length(text); i++) {
        c = code[substr(text, i, 1)]
        if (c >= 32 && c < 127) w += em[c - 31]
        else if (c >= 192) w += 1000
    }
    return w
}
function tick(line, cls, first,    v, want) {
    v = line; sub(/<\/text>.*/, "", v); sub(/.*>/, "", v); v += 0
    expected_ticks[cls] = int((first + 512) / 100) - int((first + 99) / 100) + 1
    want = x(setup, rf1[setup] + v - first); first += 0
    if (v % 100 != 0 || v < first || v > first + 512)
        problem("a " cls " tick at " v " MHz in " setup)
    else if (attr(line, "x") != want)
        problem("the " cls " tick at " v " MHz in " setup " at x " attr(line, "x") ", not " want)
    ticks[cls]++
}
function end_panel(    n, i, j) {
    if (setup == "") return
    for (n in ticks)
        if (ticks[n] != expected_ticks[n]) problem(ticks[n] " " n " ticks in " setup)
    if (nlabels != nlabelled || nlabels + unlabelled != panel_marks)
        problem(nlabels " labels and " unlabelled " left out for " panel_marks " marks in " setup)
    # 64 rows of labels: a row for each mark if need be.
    if (unlabelled > 0 && panel_marks <= 64)
        problem(unlabelled " of the " panel_marks " marks of " setup " without a label")
    for (i = 1; i <= nlabels; i++)
        for (j = i + 1; j <= nlabels; j++)
            if (ly[i] - ly[j] < 12 && ly[j] - ly[i] < 12 && lx[i] < lx[j] + lw[j] && lx[j] < lx[i] + lw[i])
                problem("in " setup ", the label " ltext[i] " runs into " ltext[j])
    split("", ticks); nlabels = 0; panel_marks = 0
}
BEGIN {
    for (i = 1; i < 256; i++) code[sprintf("%c", i)] = i
    for (i = 128; i < 160; i++) escaped[++nescaped] = sprintf("%c%c", 194, i)
    for (i = 170; i <= 174; i++) escaped[++nescaped] = sprintf("%c%c%c", 226, 128, i)
    for (i = 166; i <= 169; i++) escaped[++nescaped] = sprintf("%c%c%c", 226, 129, i)
    for (i = 190; i <= 191; i++) escaped[++nescaped] = sprintf("%c%c%c", 239, 191, i)
    split("318 401 460 838 637 951 780 275 391 391 500 838 318 361 318 337 " \
          "637 637 637 637 637 637 637 637 637 637 337 337 838 838 838 531 " \
          "1000 685 687 699 771 632 576 775 752 295 295 656 558 863 749 788 " \
          "604 788 695 635 611 732 685 989 686 611 686 391 337 391 838 500 " \
          "500 613 635 550 635 616 353 635 634 278 278 580 278 975 634 612 " \
          "635 635 412 521 393 634 592 818 592 592 525 637 337 637 838", em, " ")
}
FNR == NR {
    if (FNR == 1) next
    rows++
    rf1[$2] = $3; rf2[$2] = $4; if1low[$2] = int($7 - ($1 - $3) + 0.5)
    # With a list of sources a mark names its source after the line: "NAME (SOURCE)".
    row[$2, shown($10) (NF > 10 ? " (" shown($11) ")" : "")] = $1 " " $8
    if (NF > 10) sources = 1
    next
}
/^<svg / { picture_w = attr($0, "width") + 0; picture_h = attr($0, "height") + 0 }
/class="panel"/ {
    end_panel()
    setup = attr($0, "data-setup"); panels++
    unlabelled = 0; nlabelled = 0; axis_y = ""
}
# The first line of a panel is its sky axis; the marks whose lines start above it have labels.
/^<line x1="120" y1="[0-9]*" x2="840"/ { if (axis_y == "") axis_y = attr($0, "y1") + 0 }
/ without a label<\/text>/ { unlabelled = $0; sub(/ without a label.*/, "", unlabelled); sub(/.*; /, "", unlabelled) }
/class="sky"/ { tick($0, "sky", rf1[setup]) }
/class="if"/ { tick($0, "if", 512) }
/class="first_if"/ { tick($0, "first_if", if1low[setup]) }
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
    panel_marks++
    if (attr($0, "y1") + 0 < axis_y) {
        labelled_x[++nlabelled] = attr($0, "x1") + 0
        labelled_name[nlabelled] = name; labelled_margin[nlabelled] = attr($0, "data-margin")
    }
}
/class="label"|class="miss"/ {
    text = $0; sub(/^[^>]*>/, "", text); sub(/<\/text>$/, "", text); text = unescape(text)
    lx[++nlabels] = attr($0, "x") + 0; ly[nlabels] = attr($0, "y") + 0; ltext[nlabels] = text
    size = /class="miss"/ ? 12 : attr($0, "font-size")
    lw[nlabels] = width(text) * size / 1000
    if (lx[nlabels] < 0 || lx[nlabels] + lw[nlabels] > picture_w || ly[nlabels] - size < 0 ||
        ly[nlabels] + size * 0.3 > picture_h)
        problem("the label " text " leaves the picture")
}
/class="label"/ {
    last_name = labelled_name[nlabels]; last_x = labelled_x[nlabels]
    suffix = " (" labelled_margin[nlabels] ")"
    # "NAME (SOURCE)" is labelled "NAME (SOURCE, margin)".
    if (sources) {
        last_name = substr(last_name, 1, length(last_name) - 1)
        suffix = ", " labelled_margin[nlabels] ")"
    }
    if (text != last_name suffix &&
        !(substr(text, length(text) - length(suffix) - 2) == "..." suffix &&
          index(last_name, substr(text, 1, length(text) - length(suffix) - 3)) == 1))
        problem("the label " text " does not name " last_name)
    if (lx[nlabels] > last_x || lx[nlabels] + lw[nlabels] < last_x)
        problem("the label " text " does not span its mark at x " last_x)
}
/^<text x=[^>]*>Held by no setup/ { end_panel(); setup = "" }
/class="window"/ {
    lo = attr($0, "data-low"); hi = attr($0, "data-high")
    if (last_f != lo && last_f != hi) problem("a window " lo "-" hi " without its mark at an end")
    split(x(setup, lo) " " x(setup, hi), ends, " ")
    if (attr($0, "x") != ends[1] || attr($0, "width") != sprintf("%.2f", ends[2] - ends[1]))
        problem("the window " lo "-" hi " in " setup " is not drawn to scale")
}
END {
    end_panel()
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
