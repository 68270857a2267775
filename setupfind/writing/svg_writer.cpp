// The answer of a run drawn as an SVG picture: each setup's sky band with its IF axes, the
// lines it holds marked at their sky frequencies, and the lines that none holds.
#include "svg_writer.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cells.hpp"
#include "output.hpp"
#include "table_writer.hpp"

namespace {

char out[1 << 16];
std::size_t used = 0;

void flush_svg()
{
    write_stdout(program, out, used, status_trouble);
    used = 0;
}

// Appends formatted text; every piece is far shorter than the buffer.
[[gnu::format(printf, 1, 2)]] void put(const char* format, ...)
{
    if (used > sizeof out - 2048)
        flush_svg();
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(out + used, sizeof out - used, format, args);
    va_end(args);
    used += static_cast<std::size_t>(n);
}

// A name as XML text: shown as on a terminal (control bytes and bytes that are not UTF-8
// escaped, which XML could not hold either), then with its markup characters as entities.
// A longer text, such as a caption, goes in pieces of whole characters.
void put_name(const char* name, std::size_t n)
{
    const std::size_t piece = utf8_cut(name, n, name_max);
    if (piece < n && piece > 0) {
        put_name(name, piece);
        return put_name(name + piece, n - piece);
    }
    char shown[4 * name_max];
    const std::size_t len = static_cast<std::size_t>(put_shown_text(shown, name, n) - shown);
    char xml[6 * sizeof shown];
    char* p = xml;
    for (std::size_t i = 0; i < len; ++i) {
        const char* entity = shown[i] == '&'    ? "&amp;"
                             : shown[i] == '<'  ? "&lt;"
                             : shown[i] == '>'  ? "&gt;"
                             : shown[i] == '"'  ? "&quot;"
                             : shown[i] == '\'' ? "&apos;"
                                                : nullptr;
        if (entity != nullptr) {
            std::memcpy(p, entity, std::strlen(entity));
            p += std::strlen(entity);
        } else {
            *p++ = shown[i];
        }
    }
    *p = '\0';
    put("%s", xml);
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

constexpr int title_height = 56;  // with one line under the title
constexpr int caption_line = 14;
constexpr int panel_height = 150;  // a setup's panel, without its rows of labels
constexpr int label_row = 14;
constexpr int max_label_rows = 6;
constexpr int picture_width = band_left + band_width + 100;

// The row of each of a panel's first labelled_max labels; the labels after them share the
// last row used.
constexpr int labelled_max = 1024;
int label_row_of[labelled_max];

// Places the labels of a panel's marks in label_row_of, each in the first row where it does
// not run into the label before it; returns how many rows are used.
int place_labels(const setup_table& t, const svg_mark* marks, int n)
{
    if (n > labelled_max)
        n = labelled_max;
    std::int64_t row_end[max_label_rows];
    int rows = 0;
    for (int i = 0; i < n; ++i) {
        const std::int64_t x = band_x(t, marks[i].setup, marks[i].sky_khz);
        // About 7 px a byte of the name and the source's, in hundredths of a pixel.
        const std::size_t source = marks[i].source != nullptr ? marks[i].source_len + 2 : 0;
        const std::int64_t end =
            x + 700 * static_cast<std::int64_t>(marks[i].name_len + source + 8);
        int r = 0;
        while (r < rows && row_end[r] > x)
            ++r;
        if (r == max_label_rows)
            r = max_label_rows - 1;  // crowded: the last row takes the rest
        if (r == rows)
            ++rows;
        row_end[r] = end;
        label_row_of[i] = r;
    }
    return rows;
}

void put_axis(int y, std::int64_t first, std::int64_t last, const char* what, const char* cls)
{
    put("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#333333\"/>\n", band_left, y,
        band_left + band_width, y);
    for (int k = 0; k <= 4; ++k) {
        const int x = band_left + band_width * k / 4;
        const std::int64_t value = first + (last - first) * k / 4;
        put("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#333333\"/>\n", x, y, x, y + 4);
        put("<text class=\"%s\" x=\"%d\" y=\"%d\" text-anchor=\"middle\" "
            "font-size=\"10\">%s</text>\n",
            cls, x, y + 14, mhz(value).text);
    }
    put("<text x=\"%d\" y=\"%d\" text-anchor=\"end\" font-size=\"10\">%s</text>\n", band_left - 24,
        y + 4, what);
}

// One setup's panel from y: its title, its band, the marks and their labels, its axes.
// Returns the y after it.
int put_panel(const setup_table& t, int s, const svg_mark* marks, int n, int y)
{
    const int rows = place_labels(t, marks, n);
    std::int64_t smallest = -1;
    for (int i = 0; i < n; ++i)
        smallest = smallest < 0 || marks[i].margin_khz < smallest ? marks[i].margin_khz : smallest;
    put("<g class=\"panel\" data-setup=\"%s\">\n", t.name[s]);
    put("<text x=\"%d\" y=\"%d\" font-weight=\"bold\">%s</text>\n", band_left, y + 14, t.name[s]);
    put("<text x=\"%d\" y=\"%d\" font-size=\"11\">rf1 %s to rf2 %s MHz, lo1 %s MHz, %d line%s, "
        "smallest margin %s MHz</text>\n",
        band_left + 70, y + 14, mhz(t.rf1[s]).text, mhz(t.rf2[s]).text, mhz(t.lo1[s]).text, n,
        n == 1 ? "" : "s", mhz(smallest < 0 ? 0 : smallest).text);
    const int labels = y + 24;
    const int top = labels + rows * label_row + 6;
    const int band_h = 36;
    put_axis(top - 2, t.rf1[s], t.rf2[s], "sky MHz", "sky");
    put("<rect class=\"band\" data-rf1=\"%s\" data-rf2=\"%s\" x=\"%d\" y=\"%d\" width=\"%d\" "
        "height=\"%d\" fill=\"#d6e4f0\"><title>%s: %s to %s MHz</title></rect>\n",
        mhz(t.rf1[s]).text, mhz(t.rf2[s]).text, band_left, top + 16, band_width, band_h, t.name[s],
        mhz(t.rf1[s]).text, mhz(t.rf2[s]).text);
    for (int i = 0; i < n; ++i) {
        const svg_mark& m = marks[i];
        const hundredths x = fixed2(band_x(t, s, m.sky_khz));
        const int label_y =
            labels + (i < labelled_max ? label_row_of[i] : rows - 1) * label_row + 11;
        put("<line class=\"mark\" data-frequency=\"%s\" data-margin=\"%s\" x1=\"%s\" y1=\"%d\" "
            "x2=\"%s\" y2=\"%d\" stroke=\"#c0392b\" stroke-width=\"1.5\"><title>",
            mhz(m.sky_khz).text, mhz(m.margin_khz).text, x.text, label_y + 3, x.text,
            top + 16 + band_h);
        put_name(m.name, m.name_len);
        if (m.source != nullptr) {
            put(" (");
            put_name(m.source, m.source_len);
            put(")");
        }
        put(": %s MHz, margin %s MHz</title></line>\n", mhz(m.sky_khz).text,
            mhz(m.margin_khz).text);
        if (m.high_khz > m.low_khz) {
            const std::int64_t x1 = band_x(t, s, m.low_khz);
            const std::int64_t x2 = band_x(t, s, m.high_khz);
            put("<rect class=\"window\" data-low=\"%s\" data-high=\"%s\" x=\"%s\" y=\"%d\" "
                "width=\"%s\" height=\"6\" fill=\"#c0392b\"/>\n",
                mhz(m.low_khz).text, mhz(m.high_khz).text, fixed2(x1).text, top + 16 + band_h - 8,
                fixed2(x2 - x1).text);
        }
        put("<text class=\"label\" x=\"%s\" y=\"%d\" font-size=\"10\">", x.text, label_y);
        put_name(m.name, m.name_len);
        put(" (");
        if (m.source != nullptr) {
            put_name(m.source, m.source_len);
            put(", ");
        }
        put("%s)</text>\n", mhz(m.margin_khz).text);
    }
    const int axes = top + 16 + band_h + 4;
    put_axis(axes, 512000, 1024000, "IF MHz", "if");
    put_axis(axes + 26, t.if1low[s], t.if1low[s] + 512000, "first IF MHz", "first_if");
    put("</g>\n");
    return axes + 26 + 30;
}

}  // namespace

std::int64_t band_x(const setup_table& t, int setup, std::int64_t khz)
{
    // 720 px for 512 MHz: 9/64 of a hundredth of a pixel a kHz, rounded half up.
    return std::int64_t{band_left} * 100 + ((khz - t.rf1[setup]) * 9 + 32) / 64;
}

void write_svg(const setup_table& t, const svg_picture& p)
{
    // How many marks each panel has, and the height: the title, each panel with its label
    // rows, and the list of misses.
    int panel_marks[max_setups];
    const int top = title_height + caption_line * (p.ncaptions > 1 ? p.ncaptions - 1 : 0);
    int height = top;
    for (int i = 0, m = 0; i < p.nsetups; ++i) {
        int n = 0;
        while (m + n < p.nmarks && p.marks[m + n].setup == p.setups[i])
            ++n;
        panel_marks[i] = n;
        height += panel_height + place_labels(t, p.marks + m, n) * label_row;
        m += n;
    }
    height += 30 + p.nmisses * 16;
    put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d "
        "%d\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n",
        picture_width, height, picture_width, height);
    put("<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", picture_width, height);
    put("<text x=\"%d\" y=\"22\" font-size=\"15\" font-weight=\"bold\">", band_left);
    put_name(p.title, std::strlen(p.title));
    put("</text>\n");
    for (int i = 0; i < p.ncaptions; ++i) {
        put("<text class=\"caption\" x=\"%d\" y=\"%d\" font-size=\"11\">", band_left,
            40 + caption_line * i);
        if (const char* c = p.caption(i))
            put_name(c, std::strlen(c));
        put("</text>\n");
    }
    int y = top;
    for (int i = 0, m = 0; i < p.nsetups; m += panel_marks[i++])
        y = put_panel(t, p.setups[i], p.marks + m, panel_marks[i], y);
    put("<text x=\"%d\" y=\"%d\" font-weight=\"bold\">%s</text>\n", band_left, y + 14,
        p.nmisses == 0 ? "Every line is held." : "Held by no setup:");
    for (int i = 0; i < p.nmisses; ++i) {
        put("<text class=\"miss\" x=\"%d\" y=\"%d\">", band_left, y + 30 + i * 16);
        const svg_miss& m = p.misses[i];
        put_name(m.name, m.name_len);
        put(" (");
        if (m.source != nullptr) {
            put_name(m.source, m.source_len);
            put(", ");
        }
        if (m.rest_khz < 0)
            put("rest 1000000000 MHz or more)</text>\n");
        else
            put("rest %s MHz)</text>\n", mhz(m.rest_khz).text);
    }
    put("</svg>\n");
    flush_svg();
}
