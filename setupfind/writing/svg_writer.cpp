// The answer of a run drawn as an SVG picture, laid out for the width asked. A setup's panel
// has one or more rows, each with the setup's sky band to scale and up to a row's worth of
// its lines, in order of frequency: each line's mark crosses the band, and a leader runs from
// the mark up and out to the line's label, written upwards in a row of labels a label's
// height apart. The leaders keep the order of the marks, so that none crosses another, and
// nothing but a line's own label stands in its leader's way.
#include "svg_writer.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cells.hpp"
#include "output.hpp"
#include "table_writer.hpp"

namespace {

char out[1 << 16];
std::size_t used = 0;
// The picture is laid out twice: first only measured, for its height, then written.
bool measuring = false;

void flush_svg()
{
    write_stdout(program, out, used, status_trouble);
    used = 0;
}

// Appends formatted text; every piece is far shorter than the buffer.
[[gnu::format(printf, 1, 2)]] void put(const char* format, ...)
{
    if (measuring)
        return;
    if (used > sizeof out - 2048)
        flush_svg();
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(out + used, sizeof out - used, format, args);
    va_end(args);
    used += static_cast<std::size_t>(n);
}

// Shown text (see put_shown_text) as XML text or an attribute's value: its markup characters
// as entities.
void put_xml(const char* shown, std::size_t len)
{
    char xml[6 * 256];
    std::size_t k = 0;
    for (std::size_t i = 0; i < len; ++i) {
        if (k > sizeof xml - 8) {
            put("%.*s", static_cast<int>(k), xml);
            k = 0;
        }
        const char* entity = shown[i] == '&'    ? "&amp;"
                             : shown[i] == '<'  ? "&lt;"
                             : shown[i] == '>'  ? "&gt;"
                             : shown[i] == '"'  ? "&quot;"
                             : shown[i] == '\'' ? "&apos;"
                                                : nullptr;
        if (entity == nullptr)
            xml[k++] = shown[i];
        for (const char* e = entity; e != nullptr && *e != '\0'; ++e)
            xml[k++] = *e;
    }
    put("%.*s", static_cast<int>(k), xml);
}

// A text as it is shown (control characters, bytes that are not UTF-8 and the characters
// XML 1.0 cannot hold escaped), written into shown (4 * n bytes); a text longer than a name
// is shown in pieces cut between characters. Returns the length.
std::size_t show(char* shown, const char* text, std::size_t n)
{
    char* p = shown;
    while (n > 0) {
        std::size_t piece = utf8_cut(text, n, name_max);
        if (piece == 0)
            piece = name_max;  // not UTF-8 for as long as a character could be
        p = put_shown_text(p, text, piece);
        text += piece;
        n -= piece;
    }
    return static_cast<std::size_t>(p - shown);
}

// A name or another text as XML text.
void put_name(const char* name, std::size_t n)
{
    char shown[4 * name_max];
    while (n > 0) {
        const std::size_t piece = n < name_max ? n : name_max;
        const std::size_t cut = utf8_cut(name, piece, piece);
        const std::size_t take = cut == 0 ? piece : cut;
        put_xml(shown, show(shown, name, take));
        name += take;
        n -= take;
    }
}

// The widths a text is laid out with, in thousandths of an em: the advance widths of DejaVu
// Sans, rounded up, for printable ASCII (the widest of the common sans-serif fonts; the
// kin of Helvetica are narrower), and one em for a character outside ASCII. At a font size of 10 px
// a thousandth of an em is a hundredth of a pixel.
constexpr short ascii_width[95] = {
    318, 401, 460, 838, 637, 951, 780, 275, 391, 391, 500, 838, 318, 361,  318, 337, 637, 637, 637,
    637, 637, 637, 637, 637, 637, 637, 337, 337, 838, 838, 838, 531, 1000, 685, 687, 699, 771, 632,
    576, 775, 752, 295, 295, 656, 558, 863, 749, 788, 604, 788, 695, 635,  611, 732, 685, 989, 686,
    611, 686, 391, 337, 391, 838, 500, 500, 613, 635, 550, 635, 616, 353,  635, 634, 278, 278, 580,
    278, 975, 634, 612, 635, 635, 412, 521, 393, 634, 592, 818, 592, 592,  525, 637, 337, 637, 838};

// The width of shown text in thousandths of an em.
std::int64_t text_width(const char* shown, std::size_t len)
{
    std::int64_t w = 0;
    for (std::size_t i = 0; i < len; ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        if (c >= 0x20 && c < 0x7f)
            w += ascii_width[c - 0x20];
        else if ((c & 0xc0) != 0x80)
            w += 1000;  // the first byte of a character outside ASCII
    }
    return w;
}

// Thousandths of an em at a font size in px as hundredths of a pixel, rounded up.
std::int64_t at_size(std::int64_t em, int size) { return (em * size + 9) / 10; }

// The bytes of the whole characters of shown text that start at shown[i]: an escape (a
// backslash and three octal digits, or two backslashes) or a UTF-8 character.
std::size_t shown_unit(const char* shown, std::size_t len, std::size_t i)
{
    const auto c = static_cast<unsigned char>(shown[i]);
    std::size_t n = 1;
    if (c == '\\')
        n = shown[i + 1] == '\\' ? 2 : 4;
    else if (c >= 0xf0)
        n = 4;
    else if (c >= 0xe0)
        n = 3;
    else if (c >= 0xc0)
        n = 2;
    return n < len - i ? n : len - i;
}

// A value in hundredths as a decimal with two places.
struct hundredths {
    char text[32];
};
hundredths fixed2(std::int64_t v)
{
    hundredths h{};
    std::snprintf(h.text, sizeof h.text, "%s%lld.%02lld", v < 0 ? "-" : "",
                  static_cast<long long>((v < 0 ? -v : v) / 100),
                  static_cast<long long>((v < 0 ? -v : v) % 100));
    return h;
}

struct mhz_text {
    char text[24];
};
mhz_text mhz(std::int64_t khz)
{
    mhz_text m{};
    *put_mhz(m.text, khz) = '\0';
    return m;
}

// The picture's width, and the room at either side that no text enters.
int width = picture_width_default;
constexpr int side = 8;
// A band or an axis runs from axis_inset px after the left side to as far before the right:
// room for half an axis number beyond its ends.
constexpr int axis_inset = 28;
std::int64_t axis_left() { return std::int64_t{axis_inset} * 100; }
std::int64_t axis_right() { return (std::int64_t{width} - axis_inset) * 100; }
std::int64_t text_room() { return (std::int64_t{width} - std::int64_t{2} * side) * 100; }

// The x in hundredths of a pixel of value v on an axis from first to last, rounded half up.
std::int64_t axis_x(std::int64_t v, std::int64_t first, std::int64_t last)
{
    const std::int64_t span = axis_right() - axis_left();
    return axis_left() + ((v - first) * span * 2 + (last - first)) / (2 * (last - first));
}

// Shown text laid out at font size `size` in lines of at most room hundredths of a pixel,
// each a <text> from x (hundredths) with its baseline line_h px below the last: broken after
// the last blank that fits, or after the last whole character where a line has no blank.
// Returns the number of lines.
int put_wrapped(const char* shown, std::size_t len, int size, std::int64_t x, int y, int line_h,
                std::int64_t room, const char* cls)
{
    int lines = 0;
    std::size_t start = 0;
    while (start < len) {
        std::size_t i = start;
        std::size_t blank = 0;
        std::int64_t em = 0;
        while (i < len) {
            const std::size_t u = shown_unit(shown, len, i);
            const std::int64_t uw = text_width(shown + i, u);
            if (at_size(em + uw, size) > room)
                break;
            if (shown[i] == ' ' && i > start)
                blank = i;
            em += uw;
            i += u;
        }
        std::size_t end = i;
        if (end < len && blank > start)
            end = blank;
        if (end == start)
            end = start + shown_unit(shown, len, start);
        put("<text class=\"%s\" x=\"%s\" y=\"%d\" font-size=\"%d\">", cls, fixed2(x).text,
            y + lines * line_h, size);
        put_xml(shown + start, end - start);
        put("</text>\n");
        ++lines;
        start = end;
        while (start < len && shown[start] == ' ')
            ++start;
    }
    return lines;
}

// A text of the program's own (a title, a heading) wrapped to the picture; returns the y of
// the next line.
int put_paragraph(const char* text, std::size_t n, int size, int y, int line_h, const char* cls)
{
    static char shown[4 * 2048];
    const std::size_t len = show(shown, text, n < 2048 ? n : 2048);
    return y + line_h * put_wrapped(shown, len, size, std::int64_t{side} * 100, y, line_h,
                                    text_room(), cls);
}

// The colours of the sources, the first also that of a run without a list.
constexpr const char* colours[] = {"#c0392b", "#0072b2", "#009e73", "#9b59b6",
                                   "#b7950b", "#d35400", "#2c3e50", "#7f8c8d"};
const char* colour(int source) { return colours[source % 8]; }

// An axis at y from first to last with a tick at every step and its value centred under it,
// and the axis's name at the left of the values; a value that would run into the one before
// it or the name is left out. Returns the y after it.
int put_axis(int y, std::int64_t first, std::int64_t last, std::int64_t step, const char* what,
             const char* cls)
{
    put("<line class=\"axis\" x1=\"%s\" y1=\"%d\" x2=\"%s\" y2=\"%d\" stroke=\"#333333\"/>\n",
        fixed2(axis_left()).text, y, fixed2(axis_right()).text, y);
    put("<text class=\"axis_name\" x=\"%d\" y=\"%d\" font-size=\"10\" fill=\"#555555\">%s</text>\n",
        side, y + 14, what);
    std::int64_t free_from = std::int64_t{side} * 100 + text_width(what, std::strlen(what)) + 400;
    for (std::int64_t value = (first + step - 1) / step * step; value <= last; value += step) {
        const std::int64_t x = axis_x(value, first, last);
        put("<line x1=\"%s\" y1=\"%d\" x2=\"%s\" y2=\"%d\" stroke=\"#333333\"/>\n", fixed2(x).text,
            y, fixed2(x).text, y + 4);
        const mhz_text v = mhz(value);
        const std::int64_t half = (text_width(v.text, std::strlen(v.text)) + 1) / 2;
        if (x - half < free_from)
            continue;
        free_from = x + half + 400;
        put("<text class=\"%s\" x=\"%s\" y=\"%d\" text-anchor=\"middle\" "
            "font-size=\"10\">%s</text>\n",
            cls, fixed2(x).text, y + 14, v.text);
    }
    return y + 20;
}

// A mark's label: the line's name, with a list of sources " (SOURCE", then its margin, as
// shown; and its width at label_size in hundredths of a pixel.
constexpr int label_size = 10;
struct label_text {
    char text[4 * (2 * name_max + 2) + 64];
    std::size_t len;
    std::int64_t width;
};

label_text label_of(const svg_mark& m)
{
    label_text l{};
    l.len = show(l.text, m.name, m.name_len);
    if (m.source_name != nullptr) {
        l.text[l.len] = ' ';
        l.text[l.len + 1] = '(';
        l.len += 2 + show(l.text + l.len + 2, m.source_name, m.source_len);
    }
    l.len += static_cast<std::size_t>(std::snprintf(
        l.text + l.len, 40, m.source_name == nullptr ? " (%s)" : ", %s)", mhz(m.margin_khz).text));
    l.width = at_size(text_width(l.text, l.len), label_size);
    return l;
}

// The lines of a label stand a pitch apart, their centres from label_first to label_last: a
// line written upwards is as wide as a line of text is high, 1.164 em in DejaVu Sans (ascent
// 0.928, descent 0.236), and its baseline stands 0.346 em right of its centre.
constexpr std::int64_t label_pitch = 1300;
constexpr std::int64_t label_baseline = 346;  // hundredths of a pixel at label_size
std::int64_t label_first() { return std::int64_t{side} * 100 + 700; }
std::int64_t label_last() { return std::int64_t{width} * 100 - label_first(); }
int columns_a_row() { return static_cast<int>((label_last() - label_first()) / label_pitch) + 1; }

// A label longer than label_line (hundredths of a pixel) goes on in further lines, each
// after a blank where one stands in the second half of the line, else after a whole
// character; a label too long for a row of such lines gets longer ones.
constexpr std::int64_t label_line = 24000;
constexpr int label_lines_max = picture_width_max;

// Where the lines of label l end; returns how many there are.
int label_lines(const label_text& l, std::size_t* ends)
{
    const std::int64_t most = std::max(label_line, 2 * l.width / (columns_a_row() - 1) + 2500);
    int lines = 0;
    std::size_t start = 0;
    while (start < l.len) {
        std::size_t i = start;
        std::size_t after_blank = 0;
        std::int64_t em = 0;
        while (i < l.len) {
            const std::size_t u = shown_unit(l.text, l.len, i);
            const std::int64_t uw = text_width(l.text + i, u);
            if (at_size(em + uw, label_size) > most && i > start)
                break;
            em += uw;
            i += u;
            if (l.text[i - 1] == ' ' && at_size(em, label_size) * 2 >= most)
                after_blank = i;
        }
        ends[lines++] = i < l.len && after_blank > start ? after_blank : i;
        start = ends[lines - 1];
    }
    return lines;
}

// The widest line of label l in hundredths of a pixel.
std::int64_t label_height(const label_text& l, const std::size_t* ends, int lines)
{
    std::int64_t most = 0;
    for (int k = 0, start = 0; k < lines; start = static_cast<int>(ends[k++]))
        most = std::max(
            most, at_size(text_width(l.text + start, ends[k] - static_cast<std::size_t>(start)),
                          label_size));
    return most;
}

// Where the labels of a row stand, the centres of their first lines, each label cols[k]
// lines wide: each as near its mark's x as the order and the pitch allow, runs of labels
// that would come closer joined and centred on their marks, within the row.
void spread_labels(const std::int64_t* x, const int* cols, int n, std::int64_t* at)
{
    static int first[label_lines_max];
    static std::int64_t offset[label_lines_max + 1];  // of each label from the row's first
    static std::int64_t sum[label_lines_max];         // of x less the offset in each run
    offset[0] = 0;
    for (int k = 0; k < n; ++k)
        offset[k + 1] = offset[k] + cols[k] * label_pitch;
    int runs = 0;
    // The first label's centre in run r of the labels from first[r] to end.
    const auto place = [](int r, int end) {
        std::int64_t p = sum[r] / (end - first[r]) + offset[first[r]];
        const std::int64_t last = label_last() - (offset[end] - offset[first[r]]) + label_pitch;
        p = p > last ? last : p;
        return p < label_first() ? label_first() : p;
    };
    for (int i = 0; i < n; ++i) {
        first[runs] = i;
        sum[runs] = x[i] - offset[i];
        ++runs;
        while (runs > 1) {
            const int r = runs - 1;
            const std::int64_t before_end =
                place(r - 1, first[r]) + offset[first[r]] - offset[first[r - 1]];
            if (before_end <= place(r, i + 1))
                break;
            sum[r - 1] += sum[r];
            --runs;
        }
    }
    for (int r = 0; r < runs; ++r) {
        const int end = r + 1 < runs ? first[r + 1] : n;
        const std::int64_t p = place(r, end);
        for (int k = first[r]; k < end; ++k)
            at[k] = p + offset[k] - offset[first[r]];
    }
}

// The marks of the panel being drawn, in order of frequency, and the lines of their labels;
// for a row their x and the x of their labels.
const svg_mark* panel_marks = nullptr;
int* by_frequency = nullptr;
int* label_columns = nullptr;
std::int64_t row_x[label_lines_max];
std::int64_t row_at[label_lines_max];
std::size_t line_ends[label_lines_max];

int lanes = 1;  // rows of windows in a band: one for each source

// One row of a panel from y: the labels of marks first .. end (in order of frequency) above,
// their leaders, the band with the marks and their windows, and the sky axis. Returns the y
// after it.
int put_row(const setup_table& t, int s, int first, int end, int y)
{
    const int n = end - first;
    std::int64_t tallest = 0;
    std::int64_t furthest = 0;
    for (int k = 0; k < n; ++k) {
        const svg_mark& m = panel_marks[by_frequency[first + k]];
        row_x[k] = axis_x(m.sky_khz, t.rf1[s], t.rf2[s]);
        const label_text l = label_of(m);
        tallest = std::max(tallest, label_height(l, line_ends, label_lines(l, line_ends)));
    }
    spread_labels(row_x, label_columns + first, n, row_at);
    for (int k = 0; k < n; ++k)
        furthest =
            std::max(furthest, row_at[k] > row_x[k] ? row_at[k] - row_x[k] : row_x[k] - row_at[k]);
    // The leaders fall at least a quarter as far as they run sideways.
    const int fan = static_cast<int>(std::clamp<std::int64_t>(furthest / 400, 10, 80));
    const int base = y + static_cast<int>((tallest + 99) / 100);  // the labels' bottom ends
    const int top = base + 6 + fan + 4;                           // the band's
    const int band_h = 8 + 10 * lanes;
    put("<g class=\"labels\" fill=\"#222222\">\n");
    for (int k = 0; k < n; ++k) {
        const svg_mark& m = panel_marks[by_frequency[first + k]];
        const label_text l = label_of(m);
        const int lines = label_lines(l, line_ends);
        const hundredths bx = fixed2(row_at[k] + label_baseline);
        put("<text class=\"label\" data-line=\"%d\" x=\"%s\" y=\"%d\" font-size=\"%d\" "
            "transform=\"rotate(-90 %s %d)\">",
            m.line, bx.text, base, label_size, bx.text, base);
        for (int j = 0, start = 0; j < lines; start = static_cast<int>(line_ends[j++])) {
            if (lines > 1)
                put("<tspan x=\"%s\" dy=\"%s\">", bx.text, j == 0 ? "0" : fixed2(label_pitch).text);
            put_xml(l.text + start, line_ends[j] - static_cast<std::size_t>(start));
            if (lines > 1)
                put("</tspan>");
        }
        put("</text>\n");
    }
    put("</g>\n");
    put("<rect class=\"band\" data-rf1=\"%s\" data-rf2=\"%s\" x=\"%s\" y=\"%d\" width=\"%s\" "
        "height=\"%d\" fill=\"#d6e4f0\"><title>%s: %s to %s MHz</title></rect>\n",
        mhz(t.rf1[s]).text, mhz(t.rf2[s]).text, fixed2(axis_left()).text, top,
        fixed2(axis_right() - axis_left()).text, band_h, t.name[s], mhz(t.rf1[s]).text,
        mhz(t.rf2[s]).text);
    for (int k = 0; k < n; ++k) {
        const svg_mark& m = panel_marks[by_frequency[first + k]];
        const hundredths x = fixed2(row_x[k]);
        const hundredths at = fixed2(row_at[k]);
        put("<polyline class=\"leader\" data-line=\"%d\" points=\"%s,%d %s,%d %s,%d %s,%d\" "
            "fill=\"none\" stroke=\"%s\" stroke-width=\"0.8\"/>\n",
            m.line, at.text, base + 3, at.text, base + 6, x.text, base + 6 + fan, x.text, top,
            colour(m.source));
        put("<line class=\"mark\" data-line=\"%d\" data-frequency=\"%s\" data-margin=\"%s\" "
            "x1=\"%s\" y1=\"%d\" x2=\"%s\" y2=\"%d\" stroke=\"%s\" stroke-width=\"1.5\"><title>",
            m.line, mhz(m.sky_khz).text, mhz(m.margin_khz).text, x.text, top, x.text, top + band_h,
            colour(m.source));
        put_name(m.name, m.name_len);
        if (m.source_name != nullptr) {
            put(" (");
            put_name(m.source_name, m.source_len);
            put(")");
        }
        put(": %s MHz, margin %s MHz</title></line>\n", mhz(m.sky_khz).text,
            mhz(m.margin_khz).text);
        if (m.high_khz > m.low_khz) {
            const std::int64_t x1 = axis_x(m.low_khz, t.rf1[s], t.rf2[s]);
            const std::int64_t x2 = axis_x(m.high_khz, t.rf1[s], t.rf2[s]);
            put("<rect class=\"window\" data-line=\"%d\"", m.line);
            if (m.source_name != nullptr) {
                put(" data-source=\"");
                put_name(m.source_name, m.source_len);
                put("\"");
            }
            put(" data-low=\"%s\" data-high=\"%s\" x=\"%s\" y=\"%d\" width=\"%s\" height=\"6\" "
                "fill=\"%s\"/>\n",
                mhz(m.low_khz).text, mhz(m.high_khz).text, fixed2(x1).text, top + 6 + 10 * m.source,
                fixed2(x2 - x1).text, colour(m.source));
        }
    }
    return put_axis(top + band_h, t.rf1[s], t.rf2[s], 100000, "sky MHz", "sky");
}

// The end of the row of labels from mark first (in order of frequency): lines for no more
// than even labels' lines once the row has even, and for no more than a row can hold.
int row_end(int first, int n, int per_row, int even)
{
    int end = first;
    int used = 0;
    while (end < n && (end == first || (used + label_columns[end] <= per_row && used < even)))
        used += label_columns[end++];
    return end;
}

// One setup's panel from y: its heading, its rows and its IF axes. Returns the y after it.
int put_panel(const setup_table& t, int s, const svg_mark* marks, int n, int y)
{
    panel_marks = marks;
    for (int i = 0; i < n; ++i)
        by_frequency[i] = i;
    // Of two lines at one frequency, the one that came first in the run first.
    std::sort(by_frequency, by_frequency + n, [marks](int a, int b) {
        return marks[a].sky_khz != marks[b].sky_khz ? marks[a].sky_khz < marks[b].sky_khz : a < b;
    });
    std::int64_t smallest = -1;
    for (int i = 0; i < n; ++i)
        smallest = smallest < 0 || marks[i].margin_khz < smallest ? marks[i].margin_khz : smallest;
    put("<g class=\"panel\" data-setup=\"%s\">\n", t.name[s]);
    char heading[256];
    const int len =
        std::snprintf(heading, sizeof heading,
                      "%s: rf1 %s to rf2 %s MHz, lo1 %s MHz, %d line%s, smallest margin %s MHz",
                      t.name[s], mhz(t.rf1[s]).text, mhz(t.rf2[s]).text, mhz(t.lo1[s]).text, n,
                      n == 1 ? "" : "s", mhz(smallest < 0 ? 0 : smallest).text);
    y = put_paragraph(heading, static_cast<std::size_t>(len), 12, y + 14, 16, "heading") - 14;
    // The rows: as many as the labels' lines need, each with about as many lines.
    int total = 0;
    for (int i = 0; i < n; ++i) {
        label_columns[i] = label_lines(label_of(marks[by_frequency[i]]), line_ends);
        total += label_columns[i];
    }
    const int per_row = columns_a_row();
    const int least_rows = std::max(1, (total + per_row - 1) / per_row);
    const int even = (total + least_rows - 1) / least_rows;
    int rows = 0;
    for (int first = 0; first < n; first = row_end(first, n, per_row, even))
        ++rows;
    for (int first = 0, end = 0; first < n; first = end) {
        end = row_end(first, n, per_row, even);
        if (rows > 1) {
            char what[96];
            const int w = std::snprintf(what, sizeof what, "lines %d to %d of %d, by frequency",
                                        first + 1, end, n);
            y = put_paragraph(what, static_cast<std::size_t>(w), 11, y + 16, 14, "slice") - 10;
        }
        y = put_row(t, s, first, end, y + 4);
    }
    y = put_axis(y + 4, final_if_low, final_if_high, 100000, "IF MHz", "if");
    y = put_axis(y + 4, t.if1low[s], t.if1low[s] + first_if_width, 100000, "first IF MHz",
                 "first_if");
    put("</g>\n");
    return y + 8;
}

// A plan's overview from y: the receiver band, each setup as a bar, in rows where bars
// overlap, and each marked line as a tick above them. Returns the y after it.
constexpr std::int64_t overview_first = band_low;
constexpr std::int64_t overview_last = band_high;

int put_overview(const setup_table& t, const svg_picture& p, int y)
{
    char what[160];
    const int n = std::snprintf(what, sizeof what,
                                "The band from %d to %d MHz: each setup of the plan as a bar, "
                                "each line it holds as a tick above them",
                                band_low_mhz, band_high_mhz);
    y = put_paragraph(what, static_cast<std::size_t>(n), 11, y + 14, 14, "overview_heading") - 6;
    put("<g class=\"overview\">\n");
    for (int i = 0; i < p.nmarks; ++i) {
        const hundredths x = fixed2(axis_x(p.marks[i].sky_khz, overview_first, overview_last));
        put("<line class=\"tick\" data-line=\"%d\" x1=\"%s\" y1=\"%d\" x2=\"%s\" y2=\"%d\" "
            "stroke=\"%s\"/>\n",
            p.marks[i].line, x.text, y, x.text, y + 10, colour(p.marks[i].source));
    }
    y += 14;
    std::int64_t lane_end[max_setups];
    int nlanes = 0;
    for (int i = 0; i < p.nsetups; ++i) {
        const int s = p.setups[i];
        int lane = 0;
        while (lane < nlanes && lane_end[lane] >= t.rf1[s])
            ++lane;
        nlanes = lane == nlanes ? nlanes + 1 : nlanes;
        lane_end[lane] = t.rf2[s];
        const std::int64_t x1 = axis_x(t.rf1[s], overview_first, overview_last);
        const std::int64_t x2 = axis_x(t.rf2[s], overview_first, overview_last);
        put("<rect class=\"setup\" data-setup=\"%s\" x=\"%s\" y=\"%d\" width=\"%s\" height=\"8\" "
            "fill=\"#2e6da4\"><title>%s: %s to %s MHz</title></rect>\n",
            t.name[s], fixed2(x1).text, y + 11 * lane, fixed2(x2 - x1).text, t.name[s],
            mhz(t.rf1[s]).text, mhz(t.rf2[s]).text);
    }
    y += 11 * nlanes;
    // A tick every 1000 MHz where 40 px or more apart, else every 2000 or 4000 MHz.
    const std::int64_t band_mhz = (overview_last - overview_first) / 1000;
    const std::int64_t px_a_ghz = (axis_right() - axis_left()) * 1000 / band_mhz / 100;
    const std::int64_t step = px_a_ghz >= 40 ? 1000000 : px_a_ghz >= 20 ? 2000000 : 4000000;
    y = put_axis(y, overview_first, overview_last, step, "sky MHz", "overview_axis");
    put("</g>\n");
    return y + 6;
}

// The legend of a list of sources: each source's colour and name.
int put_legend(const svg_picture& p, int y)
{
    for (int k = 0; k < p.nsources; ++k) {
        std::size_t len = 0;
        const char* name = p.source(p.context, k, len);
        static char shown[4 * name_max];
        const std::size_t n = show(shown, name, len);
        put("<rect class=\"swatch\" data-source=\"");
        put_xml(shown, n);
        put("\" x=\"%d\" y=\"%d\" width=\"10\" height=\"10\" fill=\"%s\"/>\n", side, y + 4,
            colour(k));
        y += 15 * put_wrapped(shown, n, 11, std::int64_t{side + 16} * 100, y + 13, 15,
                              text_room() - 1600, "legend");
    }
    return y;
}

// The whole picture from y = 0; returns its height.
int put_picture(const setup_table& t, const svg_picture& p, const int* panel_n)
{
    int y = put_paragraph(p.title, std::strlen(p.title), 15, 22, 19, "title") - 19;
    y += 6;
    for (int i = 0; i < p.ncaptions; ++i) {
        const char* c = p.caption(p.context, i);
        y = put_paragraph(c == nullptr ? "" : c, c == nullptr ? 0 : std::strlen(c), 11, y + 12, 14,
                          "caption") -
            12;
    }
    y = put_legend(p, y + 4);
    if (p.plan)
        y = put_overview(t, p, y);
    for (int i = 0, m = 0; i < p.nsetups; m += panel_n[i++])
        y = put_panel(t, p.setups[i], p.marks + m, panel_n[i], y + 6);
    static const char held[] = "Every line is held.";
    static const char none[] = "Held by no setup:";
    y = put_paragraph(p.nmisses == 0 ? held : none,
                      p.nmisses == 0 ? sizeof held - 1 : sizeof none - 1, 12, y + 20, 16, "misses");
    for (int i = 0; i < p.nmisses; ++i) {
        const svg_miss& m = p.misses[i];
        static char shown[4 * (2 * name_max + 2) + 64];
        std::size_t n = show(shown, m.name, m.name_len);
        if (m.source != nullptr) {
            shown[n] = ' ';
            shown[n + 1] = '(';
            n += 2 + show(shown + n + 2, m.source, m.source_len);
        }
        const char* open = m.source == nullptr ? " (" : ", ";
        if (m.rest_khz >= 0)
            n += static_cast<std::size_t>(
                std::snprintf(shown + n, 48, "%srest %s MHz)", open, mhz(m.rest_khz).text));
        else
            n += static_cast<std::size_t>(
                std::snprintf(shown + n, 48, "%srest 1000000000 MHz or more)", open));
        y += 16 * put_wrapped(shown, n, 12, std::int64_t{side} * 100, y, 16, text_room(), "miss");
    }
    return y;
}

}  // namespace

void write_svg(const setup_table& t, const svg_picture& p)
{
    width = p.width;
    lanes = p.nsources > 1 ? p.nsources : 1;
    int panel_n[max_setups] = {};
    int most = 1;
    for (int i = 0, m = 0; i < p.nsetups; m += panel_n[i++]) {
        int n = 0;
        while (m + n < p.nmarks && p.marks[m + n].setup == p.setups[i])
            ++n;
        panel_n[i] = n;
        most = n > most ? n : most;
    }
    by_frequency = static_cast<int*>(std::malloc(static_cast<std::size_t>(most) * sizeof(int)));
    label_columns = static_cast<int*>(std::malloc(static_cast<std::size_t>(most) * sizeof(int)));
    if (by_frequency == nullptr || label_columns == nullptr)
        fail(program, "out of memory for the picture", status_trouble);
    measuring = true;
    const int height = put_picture(t, p, panel_n) + 4;
    measuring = false;
    put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d "
        "%d\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n",
        width, height, width, height);
    put("<title>");
    put_name(p.title, std::strlen(p.title));
    put("</title>\n<desc>");
    put("%s%d setup%s of the receiver's catalogue, each with its sky band to scale and its IF "
        "axes; each line a setup holds is marked in its band at its sky frequency and named, with "
        "its margin, in a label tied to the mark by a leader line; %d line%s held by no setup "
        "%s listed at the end.",
        p.plan ? "An overview of the band with the plan's setups and lines, then " : "", p.nsetups,
        p.nsetups == 1 ? "" : "s", p.nmisses, p.nmisses == 1 ? "" : "s",
        p.nmisses == 1 ? "is" : "are");
    put("</desc>\n");
    put("<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", width, height);
    put_picture(t, p, panel_n);
    std::free(by_frequency);
    std::free(label_columns);
    put("</svg>\n");
    flush_svg();
}
