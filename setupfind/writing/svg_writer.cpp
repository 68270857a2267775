// The answer of a run drawn as an SVG picture: each setup's sky band with its IF axes, the
// lines it holds marked at their sky frequencies, and the lines that none holds.
#include "svg_writer.hpp"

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

// Shown text (see put_shown_text) as XML text: its markup characters as entities.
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

// A name or another text as XML text: shown as on a terminal (control characters, bytes that
// are not UTF-8 and the characters XML 1.0 cannot hold escaped), then with its markup
// characters as entities. A text longer than a name goes in pieces cut between characters.
void put_name(const char* name, std::size_t n)
{
    char shown[4 * name_max];
    while (n > 0) {
        std::size_t piece = utf8_cut(name, n, name_max);
        if (piece == 0)
            piece = name_max;  // not UTF-8 for as long as a character could be
        put_xml(shown, static_cast<std::size_t>(put_shown_text(shown, name, piece) - shown));
        name += piece;
        n -= piece;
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

// The bytes of a label's text before its suffix: a name, and with a list of sources
// " (SOURCE" after it.
constexpr std::size_t label_text_max = 2 * name_max + 2;

std::size_t with_source(char* out, const char* name, std::size_t n, const char* source,
                        std::size_t source_len)
{
    std::memcpy(out, name, n);
    if (source == nullptr)
        return n;
    out[n] = ' ';
    out[n + 1] = '(';
    std::memcpy(out + n + 2, source, source_len);
    return n + 2 + source_len;
}

// A text to draw: a name as it is shown, cut if need be, then "..." if cut and a suffix.
struct fitted_text {
    char text[4 * label_text_max + 64];
    std::size_t len;
    std::int64_t width;  // in hundredths of a pixel
};

// The name with its suffix as they fit in room hundredths of a pixel at the font size given:
// the name cut after its last whole character that leaves room for "..." and the suffix.
fitted_text fit(const char* name, std::size_t n, const char* suffix, int size, std::int64_t room)
{
    fitted_text f{};
    std::size_t len = static_cast<std::size_t>(put_shown_text(f.text, name, n) - f.text);
    const std::size_t suffix_len = std::strlen(suffix);
    const std::int64_t tail = text_width(suffix, suffix_len);
    const auto hundredths = [size](std::int64_t em) { return (em * size + 9) / 10; };
    if (hundredths(text_width(f.text, len) + tail) > room) {
        const std::int64_t most =
            room - hundredths(tail + std::int64_t{3} * ascii_width['.' - 0x20]);
        std::size_t kept = 0;
        std::int64_t w = 0;
        while (kept < len) {
            const std::size_t u = shown_unit(f.text, len, kept);
            const std::int64_t uw = text_width(f.text + kept, u);
            if (hundredths(w + uw) > most)
                break;
            w += uw;
            kept += u;
        }
        std::memcpy(f.text + kept, "...", 3);
        len = kept + 3;
    }
    std::memcpy(f.text + len, suffix, suffix_len);
    f.len = len + suffix_len;
    f.width = hundredths(text_width(f.text, f.len));
    return f;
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
constexpr int picture_width = band_left + band_width + 100;

// A mark's label stands in a row above the band, from the mark's x, or further left so that
// it ends inside the picture. It takes its text's width and label_gap more, and a label is
// cut with "..." where it could not fit in the picture. In each row the labels run left to
// right without overlapping; the labels that find no row among max_label_rows are left out
// (the mark's title still names the line).
constexpr int label_size = 10;           // px
constexpr int label_row = 14;            // px, more than a line of text at label_size
constexpr int max_label_rows = 64;       // enough for 60 lines at one frequency
constexpr std::int64_t label_gap = 300;  // hundredths of a pixel
constexpr std::int64_t side = 400;       // hundredths of a pixel kept free at either side
constexpr std::int64_t right_end = std::int64_t{picture_width} * 100 - side;

fitted_text label_of(const svg_mark& m)
{
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, m.source == nullptr ? " (%s)" : ", %s)",
                  mhz(m.margin_khz).text);
    char both[label_text_max];
    const std::size_t n = with_source(both, m.name, m.name_len, m.source, m.source_len);
    return fit(both, n, suffix, label_size, right_end - side - label_gap);
}

// Where a mark's label stands: from x to end in hundredths of a pixel, its gap included, in
// row `row`, or -1 if left out.
struct placed_label {
    std::int64_t x;
    std::int64_t end;
    int row;
};

// How many labels start at each x in hundredths of a pixel, then where the first of them goes
// in the order of x: a counting sort, as the marks come in the order of the lines.
int starting_at[picture_width * 100 + 1];

struct label_rows {
    int rows;
    int left_out;
};

// Places the labels of a panel's n marks, in order of x each in the first row where it
// does not run into the label before it.
label_rows place_labels(const setup_table& t, const svg_mark* marks, int n, placed_label* placed,
                        int* order)
{
    std::memset(starting_at, 0, sizeof starting_at);
    for (int i = 0; i < n; ++i) {
        const std::int64_t x = band_x(t, marks[i].setup, marks[i].sky_khz);
        const std::int64_t end = x + label_of(marks[i]).width + label_gap;
        const std::int64_t shift = end > right_end ? end - right_end : 0;
        placed[i] = {x - shift, end - shift, -1};
        ++starting_at[placed[i].x];
    }
    int before = 0;
    for (int& k : starting_at) {
        const int here = k;
        k = before;
        before += here;
    }
    for (int i = 0; i < n; ++i)
        order[starting_at[placed[i].x]++] = i;
    std::int64_t row_end[max_label_rows];
    label_rows used{0, 0};
    for (int k = 0; k < n; ++k) {
        placed_label& l = placed[order[k]];
        int r = 0;
        while (r < used.rows && row_end[r] > l.x)
            ++r;
        if (r == max_label_rows) {
            ++used.left_out;
            continue;
        }
        if (r == used.rows)
            ++used.rows;
        row_end[r] = l.end;
        l.row = r;
    }
    return used;
}

// An axis from first to last (512 MHz apart) with a tick and its value at every 100 MHz.
void put_axis(int y, std::int64_t first, std::int64_t last, const char* what, const char* cls)
{
    put("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#333333\"/>\n", band_left, y,
        band_left + band_width, y);
    constexpr std::int64_t step = 100000;
    for (std::int64_t value = (first + step - 1) / step * step; value <= last; value += step) {
        const hundredths x =
            fixed2(std::int64_t{band_left} * 100 + ((value - first) * 9 + 32) / 64);
        put("<line x1=\"%s\" y1=\"%d\" x2=\"%s\" y2=\"%d\" stroke=\"#333333\"/>\n", x.text, y,
            x.text, y + 4);
        put("<text class=\"%s\" x=\"%s\" y=\"%d\" text-anchor=\"middle\" "
            "font-size=\"10\">%s</text>\n",
            cls, x.text, y + 14, mhz(value).text);
    }
    put("<text x=\"%d\" y=\"%d\" text-anchor=\"end\" font-size=\"10\">%s</text>\n", band_left - 24,
        y + 4, what);
}

// The places of a panel's labels.
placed_label* placed = nullptr;
int* order = nullptr;

// One setup's panel from y: its title, its band, the marks and their labels, its axes.
// Returns the y after it.
int put_panel(const setup_table& t, int s, const svg_mark* marks, int n, int y)
{
    const label_rows rows = place_labels(t, marks, n, placed, order);
    std::int64_t smallest = -1;
    for (int i = 0; i < n; ++i)
        smallest = smallest < 0 || marks[i].margin_khz < smallest ? marks[i].margin_khz : smallest;
    put("<g class=\"panel\" data-setup=\"%s\">\n", t.name[s]);
    put("<text x=\"%d\" y=\"%d\" font-weight=\"bold\">%s</text>\n", band_left, y + 14, t.name[s]);
    put("<text x=\"%d\" y=\"%d\" font-size=\"11\">rf1 %s to rf2 %s MHz, lo1 %s MHz, %d line%s, "
        "smallest margin %s MHz",
        band_left + 70, y + 14, mhz(t.rf1[s]).text, mhz(t.rf2[s]).text, mhz(t.lo1[s]).text, n,
        n == 1 ? "" : "s", mhz(smallest < 0 ? 0 : smallest).text);
    if (rows.left_out > 0)
        put("; %d without a label", rows.left_out);
    put("</text>\n");
    const int labels = y + 24;
    const int top = labels + rows.rows * label_row + 6;
    const int band_h = 36;
    put_axis(top - 2, t.rf1[s], t.rf2[s], "sky MHz", "sky");
    put("<rect class=\"band\" data-rf1=\"%s\" data-rf2=\"%s\" x=\"%d\" y=\"%d\" width=\"%d\" "
        "height=\"%d\" fill=\"#d6e4f0\"><title>%s: %s to %s MHz</title></rect>\n",
        mhz(t.rf1[s]).text, mhz(t.rf2[s]).text, band_left, top + 16, band_width, band_h, t.name[s],
        mhz(t.rf1[s]).text, mhz(t.rf2[s]).text);
    for (int i = 0; i < n; ++i) {
        const svg_mark& m = marks[i];
        const hundredths x = fixed2(band_x(t, s, m.sky_khz));
        const int label_y = labels + placed[i].row * label_row + 11;
        put("<line class=\"mark\" data-frequency=\"%s\" data-margin=\"%s\" x1=\"%s\" y1=\"%d\" "
            "x2=\"%s\" y2=\"%d\" stroke=\"#c0392b\" stroke-width=\"1.5\"><title>",
            mhz(m.sky_khz).text, mhz(m.margin_khz).text, x.text,
            placed[i].row < 0 ? top - 2 : label_y + 3, x.text, top + 16 + band_h);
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
    }
    // The labels over the marks' lines, each with a white outline that cuts the lines it
    // crosses.
    put("<g class=\"labels\" stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\" "
        "paint-order=\"stroke\">\n");
    for (int i = 0; i < n; ++i) {
        if (placed[i].row < 0)
            continue;
        const fitted_text label = label_of(marks[i]);
        put("<text class=\"label\" x=\"%s\" y=\"%d\" font-size=\"%d\">", fixed2(placed[i].x).text,
            labels + placed[i].row * label_row + 11, label_size);
        put_xml(label.text, label.len);
        put("</text>\n");
    }
    put("</g>\n");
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
    int most = 1;
    for (int i = 0, m = 0; i < p.nsetups; m += panel_marks[i++]) {
        int n = 0;
        while (m + n < p.nmarks && p.marks[m + n].setup == p.setups[i])
            ++n;
        panel_marks[i] = n;
        most = n > most ? n : most;
    }
    placed =
        static_cast<placed_label*>(std::malloc(static_cast<std::size_t>(most) * sizeof *placed));
    order = static_cast<int*>(std::malloc(static_cast<std::size_t>(most) * sizeof *order));
    if (placed == nullptr || order == nullptr)
        fail(program, "out of memory for the picture", status_trouble);
    int height = top;
    for (int i = 0, m = 0; i < p.nsetups; m += panel_marks[i++])
        height += panel_height +
                  place_labels(t, p.marks + m, panel_marks[i], placed, order).rows * label_row;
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
    std::free(placed);
    std::free(order);
    put("<text x=\"%d\" y=\"%d\" font-weight=\"bold\">%s</text>\n", band_left, y + 14,
        p.nmisses == 0 ? "Every line is held." : "Held by no setup:");
    for (int i = 0; i < p.nmisses; ++i) {
        const svg_miss& m = p.misses[i];
        const char* open = m.source == nullptr ? " (" : ", ";
        char suffix[48];
        if (m.rest_khz >= 0)
            std::snprintf(suffix, sizeof suffix, "%srest %s MHz)", open, mhz(m.rest_khz).text);
        else
            std::snprintf(suffix, sizeof suffix, "%srest 1000000000 MHz or more)", open);
        char both[label_text_max];
        const std::size_t n = with_source(both, m.name, m.name_len, m.source, m.source_len);
        const fitted_text text =
            fit(both, n, suffix, 12, right_end - std::int64_t{band_left} * 100);
        put("<text class=\"miss\" x=\"%d\" y=\"%d\">", band_left, y + 30 + i * 16);
        put_xml(text.text, text.len);
        put("</text>\n");
    }
    put("</svg>\n");
    flush_svg();
}
