// The rows setupfind writes: aligned text for people, or tab-separated values for scripts.
#include "table_writer.hpp"

#include <algorithm>
#include <cstdio>  // std::snprintf
#include <cstring>

#include "cells.hpp"
#include "ecsv_writer.hpp"
#include "output.hpp"

namespace {

bool tsv = false;
bool flush_each = false;
bool source_column = false;
bool range_columns = false;
bool hours_column = false;
bool value_columns = false;
std::size_t source_width = 0;  // in text mode, of the widest source's name as shown
const setup_table* table = nullptr;

// Rows wait here and leave in large writes.
char out[1 << 16];
std::size_t used = 0;
// Room a row needs at most: its cells, and a line's and a source's name of name_max bytes
// each, escaped four to a byte.
constexpr std::size_t row_max = 256 + 8 * name_max;

char* put_text(char* p, const char* text, std::size_t n)
{
    std::memcpy(p, text, n);
    return p + n;
}

char* put_blanks(char* p, std::size_t n)
{
    std::memset(p, ' ', n);
    return p + n;
}

// The columns, their text-mode widths and the header. A numeric column holds its whole MHz
// right-aligned in its width less four, then its point and up to three decimals, so that
// the points of a column stand under each other; the setup's name is left-aligned.
enum column {
    col_frequency,
    col_setup,
    col_rf1,
    col_rf2,
    col_lo1,
    col_if,
    col_first_if,
    col_margin,
    col_rest,
    col_low,  // over a window only
    col_high,
    ncolumns
};
const char* const heading[ncolumns] = {"frequency", "setup",  "rf1",  "rf2", "lo1", "if",
                                       "first_if",  "margin", "rest", "low", "high"};
const int width[ncolumns] = {9, 7, 5, 5, 5, 8, 9, 7, 10, 10, 10};
bool shown_column(int c) { return range_columns || (c != col_low && c != col_high); }
constexpr int fraction_width = 4;  // the point and three decimals
// rf1, rf2 and lo1 are whole MHz: they take no room for decimals.
bool whole_column(int c) { return c == col_rf1 || c == col_rf2 || c == col_lo1; }

// Writes khz as a cell of column c: after a tab (TSV), or after two blanks unless it is the
// first cell, aligned on the point (text).
char* put_mhz_cell(char* p, std::int64_t khz, int c)
{
    if (tsv) {
        if (c != 0)
            *p++ = '\t';
        return put_mhz(p, khz);
    }
    if (c != 0)
        p = put_blanks(p, 2);
    char digits[24];
    const std::size_t n = static_cast<std::size_t>(put_mhz(digits, khz) - digits);
    const std::size_t frac = mhz_fraction_len(khz);  // 0 when whole
    const std::size_t whole = n - frac;
    const std::size_t room = static_cast<std::size_t>(width[c]) -
                             (whole_column(c) ? 0 : static_cast<std::size_t>(fraction_width));
    if (whole < room)
        p = put_blanks(p, room - whole);
    p = put_text(p, digits, n);
    if (!whole_column(c) && frac < fraction_width)
        p = put_blanks(p, fraction_width - frac);
    return p;
}

void write_header()
{
    char* p = out + used;
    for (int c = 0; c < ncolumns; ++c) {
        if (!shown_column(c))
            continue;
        const std::size_t n = std::strlen(heading[c]);
        if (tsv) {
            p = put_text(p, heading[c], n);
            *p++ = '\t';
            continue;
        }
        if (c != 0)
            p = put_blanks(p, 2);
        const auto w = static_cast<std::size_t>(width[c]);
        if (c != col_setup)
            p = put_blanks(p, w - n);
        p = put_text(p, heading[c], n);
        if (c == col_setup)
            p = put_blanks(p, w - n);
    }
    if (value_columns)
        p = tsv ? put_text(p, "lgint\teu\t", 9) : put_text(p, "     lgint         eu", 21);
    if (source_column && !tsv) {
        p = put_text(p, "  source", 8);
        p = put_blanks(p, source_width - 6);
    }
    p = tsv ? put_text(p, "line", 4) : put_text(p, "  line", 6);
    if (source_column && tsv)
        p = put_text(p, "\tsource", 7);
    if (hours_column)
        p = put_text(p, "\tup_hours", 9);
    *p++ = '\n';
    used = static_cast<std::size_t>(p - out);
}

// The cells of each setup that are the same in every row: its name, rf1, rf2 and lo1.
struct setup_cells {
    char text[48];
    std::size_t len;
};
setup_cells cells[max_setups];

void make_setup_cells()
{
    for (int s = 0; s < table->n; ++s) {
        char* p = cells[s].text;
        if (tsv) {
            *p++ = '\t';
            p = put_text(p, table->name[s], 7);
        } else {
            p = put_blanks(p, 2);
            p = put_text(p, table->name[s], 7);
        }
        p = put_mhz_cell(p, table->rf1[s], col_rf1);
        p = put_mhz_cell(p, table->rf2[s], col_rf2);
        p = put_mhz_cell(p, table->lo1[s], col_lo1);
        cells[s].len = static_cast<std::size_t>(p - cells[s].text);
    }
}

// The frequency's cell and the rest frequency's, kept while rows come for the same values.
char frequency_cell[32];
std::size_t frequency_len = 0;
std::int64_t frequency_shown = -1;
char rest_cell[160];  // with range or value columns, their cells after it
std::size_t rest_len = 0;
const char* row_source = nullptr;
std::size_t row_source_len = 0;
char hours_cell[32];  // a tab and the hours the source is up
std::size_t hours_len = 0;

// v, or 0 where it is negative and rounds to 0 at 4 decimals, so that it shows no "-0.0000";
// -0.00005 as a double lies beyond the half, and shows as -0.0001.
double unsigned_zero(double v) { return v < 0 && v > -0.00005 ? 0 : v; }

// The cells of lgint and eu after rest's: 4 decimals each, right-aligned in 8 and 9 columns
// after two blanks in text, blank for a line without them.
char* put_value_cells(char* p, const line_values& v)
{
    char cells[64];
    if (!v.has)
        std::snprintf(cells, sizeof cells, tsv ? "\t\t" : "%21s", "");
    else
        std::snprintf(cells, sizeof cells, tsv ? "\t%.4f\t%.4f" : "  %8.4f  %9.4f",
                      unsigned_zero(v.lgint), v.eu);
    return put_text(p, cells, std::strlen(cells));
}

void make_frequency_cell(std::int64_t khz)
{
    frequency_len = static_cast<std::size_t>(put_mhz_cell(frequency_cell, khz, 0) - frequency_cell);
    frequency_shown = khz;
}

// The characters of shown text: its bytes but those that continue a UTF-8 character.
std::size_t characters(const char* shown, const char* end)
{
    std::size_t w = 0;
    for (const char* c = shown; c < end; ++c)
        w += (static_cast<unsigned char>(*c) & 0xc0) != 0x80 ? 1 : 0;
    return w;
}

std::size_t shown_width(const char* name, std::size_t n)
{
    char shown[4 * name_max];
    return characters(shown, put_shown_text(shown, name, n));
}

// In text mode the source's cell, padded to the column's width, stands before the line's
// name, and a row without a name ends at the source's last character.
char* put_source_cell(char* p)
{
    p = put_blanks(p, 2);
    const char* start = p;
    p = put_shown_text(p, row_source, row_source_len);
    return put_blanks(p, source_width - characters(start, p));
}

}  // namespace

void write_comment(const char* text)
{
    if (ecsv_on())
        return ecsv_comment(text);
    if (tsv)
        return;
    const std::size_t n = std::strlen(text);
    if (used + 4 * n + 3 > sizeof out)
        flush_rows();
    char* p = put_text(out + used, "# ", 2);
    p = put_shown_text(p, text, n);  // a listed source's name may hold any bytes
    *p++ = '\n';
    used = static_cast<std::size_t>(p - out);
}

void begin_table(const setup_table& t, bool tsv_rows, bool flush_after_each,
                 const source_list& sources, bool ranges, bool hours)
{
    range_columns = ranges;
    hours_column = hours && tsv_rows;
    table = &t;
    tsv = tsv_rows;
    flush_each = flush_after_each;
    source_column = sources.n > 0;
    source_width = 6;  // "source"
    for (int k = 0; k < sources.n; ++k)
        source_width =
            std::max(source_width, shown_width(sources.at[k].name, sources.at[k].name_len));
    make_setup_cells();
}

void write_table_header() { write_header(); }

void show_line_values(bool shown) { value_columns = shown; }

void start_answer(std::int64_t rest_khz, const char* source, std::size_t n, std::int64_t low_khz,
                  std::int64_t high_khz, double hours_up, const line_values& values)
{
    if (hours_column) {
        const int n = std::snprintf(hours_cell, sizeof hours_cell, "\t%.1f", hours_up);
        hours_len = n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    char* p = put_mhz_cell(rest_cell, rest_khz, col_rest);
    if (range_columns) {
        p = put_mhz_cell(p, low_khz, col_low);
        p = put_mhz_cell(p, high_khz, col_high);
    }
    if (value_columns)
        p = put_value_cells(p, values);
    rest_len = static_cast<std::size_t>(p - rest_cell);
    row_source = source;
    row_source_len = n;
}

void write_row(int s, std::int64_t sky_khz, std::int64_t d, const char* name, std::size_t n)
{
    if (used > sizeof out - row_max)
        flush_rows();
    if (sky_khz != frequency_shown)
        make_frequency_cell(sky_khz);
    char* p = put_text(out + used, frequency_cell, frequency_len);
    p = put_text(p, cells[s].text, cells[s].len);
    p = put_mhz_cell(p, sky_khz - table->lo1[s], col_if);
    p = put_mhz_cell(p, sky_khz - table->rf1[s] + table->if1low[s], col_first_if);
    p = put_mhz_cell(p, d, col_margin);
    p = put_text(p, rest_cell, rest_len);
    if (tsv) {
        *p++ = '\t';
        p = put_tsv_text(p, name, n);
        if (source_column) {
            *p++ = '\t';
            p = put_tsv_text(p, row_source, row_source_len);
        }
    } else {
        if (source_column)
            p = put_source_cell(p);
        if (n > 0) {
            p = put_blanks(p, 2);
            p = put_shown_text(p, name, n);
        } else {
            while (p[-1] == ' ')  // no name: the row ends at its last character
                --p;
        }
    }
    if (hours_column)
        p = put_text(p, hours_cell, hours_len);
    *p++ = '\n';
    used = static_cast<std::size_t>(p - out);
}

void end_answer()
{
    if (flush_each)
        flush_rows();
}

void flush_rows()
{
    if (used > 0 && ecsv_on())
        ecsv_take(out, used);
    else if (used > 0)
        write_stdout(program, out, used, status_trouble);
    used = 0;
}
