// setupfind: which setups of the catalogue observe a sky frequency, and where it falls in the IF.
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frequency.hpp"
#include "line_list.hpp"
#include "lookup.hpp"
#include "output.hpp"

namespace {

const char program[] = "setupfind";
constexpr int status_missed = 1;
constexpr int status_trouble = 2;
constexpr std::size_t name_max = 256;  // bytes of a line's name that are kept
constexpr std::size_t quote_max = 64;  // bytes of an offending text that a diagnostic quotes

setup_table table;
coverage found;
std::int64_t margin_khz = 0;
std::int64_t velocity = 0;  // 10^-9 km/s
bool tsv = false;
bool missed = false;
bool trouble = false;

// Rows wait here and leave in large writes.
char out[1 << 16];
std::size_t used = 0;

void flush_rows()
{
    if (used > 0)
        write_stdout(program, out, used, status_trouble);
    used = 0;
}

// The text of each fraction of a MHz in kHz, 1 to 999: a point and up to three digits, no
// trailing zero (".5" for 500), padded to four bytes so that it is copied in one go.
char fraction[1000][4];
unsigned char fraction_len[1000];

void make_fractions()
{
    for (int k = 1; k < 1000; ++k) {
        char* f = fraction[k];
        f[0] = '.';
        f[1] = static_cast<char>('0' + k / 100);
        f[2] = static_cast<char>('0' + k / 10 % 10);
        f[3] = static_cast<char>('0' + k % 10);
        int len = 4;
        while (f[len - 1] == '0')
            --len;
        fraction_len[k] = static_cast<unsigned char>(len);
    }
}

// Writes khz (not negative) as MHz: plain decimal with at most 3 decimals and no trailing
// zeros.
char* put_mhz(char* p, std::int64_t khz)
{
    std::int64_t whole = khz / 1000;
    const auto frac = static_cast<int>(khz % 1000);
    int n = 1;
    for (std::int64_t t = whole; t >= 10; t /= 10)
        ++n;
    for (int i = n - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    p += n;
    std::memcpy(p, fraction[frac], 4);
    return p + fraction_len[frac];
}

char* put_text(char* p, const char* text, std::size_t n)
{
    std::memcpy(p, text, n);
    return p + n;
}

// Writes a cell of a text-mode row: the text right-aligned in width, or left-aligned if
// width is negative, after two blanks unless it is the first cell.
char* put_cell(char* p, const char* text, std::size_t n, int width, bool first = false)
{
    if (!first)
        p = put_text(p, "  ", 2);
    const std::size_t w = static_cast<std::size_t>(width < 0 ? -width : width);
    if (width > 0) {
        for (std::size_t i = n; i < w; ++i)
            *p++ = ' ';
    }
    p = put_text(p, text, n);
    if (width < 0) {
        for (std::size_t i = n; i < w; ++i)
            *p++ = ' ';
    }
    return p;
}

// Writes value khz as a cell: after a tab unless it is the first cell, or aligned in width.
char* put_mhz_cell(char* p, std::int64_t khz, int width, bool first = false)
{
    if (tsv) {
        if (!first)
            *p++ = '\t';
        return put_mhz(p, khz);
    }
    char cell[24];
    return put_cell(p, cell, static_cast<std::size_t>(put_mhz(cell, khz) - cell), width, first);
}

// The columns, their text-mode widths (negative: left-aligned) and the header.
constexpr int ncolumns = 8;  // and the line's name, last
const char* const heading[ncolumns] = {"frequency", "setup", "rf1",      "rf2",
                                       "lo1",       "if",    "first_if", "margin"};
const int width[ncolumns] = {9, -7, 5, 5, 5, 8, 9, 7};

void write_header()
{
    char* p = out + used;
    for (int i = 0; i < ncolumns; ++i) {
        const std::size_t n = std::strlen(heading[i]);
        if (tsv) {
            p = put_text(p, heading[i], n);
            *p++ = '\t';
        } else {
            p = put_cell(p, heading[i], n, width[i], i == 0);
        }
    }
    p = tsv ? put_text(p, "line", 4) : put_text(p, "  line", 6);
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
    for (int s = 0; s < table.n; ++s) {
        char* p = cells[s].text;
        if (tsv) {
            *p++ = '\t';
            p = put_text(p, table.name[s], 7);
        } else {
            p = put_cell(p, table.name[s], 7, width[1]);
        }
        p = put_mhz_cell(p, table.rf1[s], width[2]);
        p = put_mhz_cell(p, table.rf2[s], width[3]);
        p = put_mhz_cell(p, table.lo1[s], width[4]);
        cells[s].len = static_cast<std::size_t>(p - cells[s].text);
    }
}

// The frequency's cell, the same in each of its rows.
char frequency_cell[32];
std::size_t frequency_len = 0;

void make_frequency_cell(std::int64_t khz)
{
    char* end = put_mhz_cell(frequency_cell, khz, width[0], true);
    frequency_len = static_cast<std::size_t>(end - frequency_cell);
}

// Writes one row: the frequency khz of the frequency cell in setup s, margin d, and the
// line's name.
void write_row(std::int64_t khz, int s, std::int64_t d, const char* name, std::size_t name_len)
{
    if (used > sizeof out - 512)
        flush_rows();
    char* p = put_text(out + used, frequency_cell, frequency_len);
    p = put_text(p, cells[s].text, cells[s].len);
    p = put_mhz_cell(p, khz - table.lo1[s], width[5]);
    p = put_mhz_cell(p, khz - table.rf1[s] + table.if1low[s], width[6]);
    p = put_mhz_cell(p, d, width[7]);
    if (tsv)
        *p++ = '\t';
    else if (name_len > 0)
        p = put_text(p, "  ", 2);
    p = put_text(p, name, name_len);
    *p++ = '\n';
    used = static_cast<std::size_t>(p - out);
}

// Writes text between quote marks into q (room for 4 * quote_max + 6 bytes), cut after
// quote_max bytes with "..." after the closing mark.
void quote(char* q, const char* text, std::size_t n, char mark = '"')
{
    *q++ = mark;
    for (std::size_t i = 0; i < n && i < quote_max; ++i)
        q = put_escaped(q, text[i], mark);
    *q++ = mark;
    if (n > quote_max)
        q = put_text(q, "...", 3);
    *q = '\0';
}

// Writes one diagnostic line, after the rows before it, so that the two keep their order.
void say(const char* message)
{
    flush_rows();
    flush_stdout(program, status_trouble);
    std::fprintf(stderr, "%s: %s\n", program, message);
}

// A bad frequency: on line `line` of standard input, or an operand if line is 0.
void bad_input(std::uintmax_t line, const char* text, std::size_t n, const char* why)
{
    char quoted[4 * quote_max + 8];
    quote(quoted, text, n);
    char message[512];
    if (line > 0)
        std::snprintf(message, sizeof message, "line %ju: %s: %s", line, quoted, why);
    else
        std::snprintf(message, sizeof message, "%s: %s", quoted, why);
    say(message);
    trouble = true;
}

// Says why no row was written for sky frequency khz.
void report_miss(std::int64_t khz)
{
    char f[24];
    *put_mhz(f, khz) = '\0';
    char message[256];
    if (khz < band_low || khz > band_high) {
        std::snprintf(message, sizeof message, "%s MHz: outside the receiver band 79700-96200 MHz",
                      f);
    } else if (found.best < 0) {
        const int s = found.nearest;
        char lo[24];
        char hi[24];
        char away[24];
        *put_mhz(lo, table.rf1[s]) = '\0';
        *put_mhz(hi, table.rf2[s]) = '\0';
        *put_mhz(away, found.nearest_distance) = '\0';
        std::snprintf(message, sizeof message,
                      "%s MHz: no setup covers it; nearest is %s (%s-%s MHz), %s MHz away", f,
                      table.name[s], lo, hi, away);
    } else {
        char m[24];
        char best[24];
        *put_mhz(m, margin_khz) = '\0';
        *put_mhz(best, found.best_distance) = '\0';
        std::snprintf(message, sizeof message,
                      "%s MHz: no setup with a %s MHz margin; best is %s, margin %s MHz", f, m,
                      table.name[found.best], best);
    }
    say(message);
    missed = true;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A frequency read from a text, and what follows it.
struct typed_frequency {
    number_status status;
    frequency f;
    const char* rest;  // on ok: past the frequency and the blanks after it
    const char* unit;  // on unknown_unit: the unit as typed, unit .. unit_end
    const char* unit_end;
};

typed_frequency read_typed(const char* text, const char* end)
{
    typed_frequency t{};
    t.status = read_frequency(text, end, t.f, t.rest, t.unit, t.unit_end);
    if (t.status == number_status::ok) {
        while (t.rest < end && is_blank(*t.rest))
            ++t.rest;
    }
    return t;
}

// Looks up the frequency at text .. end, then, on a line (line > 0), blanks and its name;
// an operand (line 0) may have only blanks after it. cut says the line went on past end.
void look_up(const char* text, const char* end, std::uintmax_t line, bool cut)
{
    const typed_frequency t = read_typed(text, end);
    const std::size_t n = static_cast<std::size_t>(end - text);
    switch (t.status) {
    case number_status::ok:
        break;
    case number_status::bad_syntax:
        return bad_input(line, text, n, "not a frequency");
    case number_status::unknown_unit: {
        char unit[4 * quote_max + 8];
        quote(unit, t.unit, static_cast<std::size_t>(t.unit_end - t.unit));
        char why[4 * quote_max + 32];
        std::snprintf(why, sizeof why, "unknown unit %s", unit);
        return bad_input(line, text, n, why);
    }
    case number_status::too_large:
        return bad_input(line, text, n, "frequency out of range");
    }
    const char* rest = t.rest;
    if (line == 0 && rest != end)
        return bad_input(line, text, n, "not a frequency");
    if (cut && rest == end)
        return bad_input(line, text, n, "line too long");
    const std::int64_t khz = sky_khz(t.f, velocity);
    if (khz <= 0)
        return bad_input(line, text, n, "not a positive frequency");

    if (khz < band_low || khz > band_high)
        return report_miss(khz);
    find_setups(table, khz, margin_khz, found);
    if (found.hits == 0)
        return report_miss(khz);
    make_frequency_cell(khz);
    const std::size_t name_len = static_cast<std::size_t>(end - rest);
    for (int i = 0; i < found.hits; ++i)
        write_row(khz, found.hit[i], found.distance[i], rest,
                  name_len < name_max ? name_len : name_max);
}

void read_line_list()
{
    list_line l{};
    std::uintmax_t number = 0;
    for (;;) {
        switch (next_line(l)) {
        case list_status::line:
            break;
        case list_status::end_of_input:
            return;
        case list_status::read_error: {
            const int error = errno;
            flush_rows();
            fail_errno(program, "read error", error, status_trouble);
        }
        }
        ++number;
        const char* p = l.text;
        const char* end = l.text + l.len;
        while (p < end && is_blank(*p))
            ++p;
        if (p == end || *p == '#')
            continue;
        look_up(p, end, number, l.cut);
    }
}

// Writes text to standard output and ends the run with status 0, or 2 if it cannot be
// written.
[[noreturn]] void answer(const char* text)
{
    write_stdout(program, text, std::strlen(text), status_trouble);
    flush_stdout(program, status_trouble);
    std::_Exit(0);
}

const char usage[] =
    "Usage: setupfind [OPTION]... [FREQUENCY]...\n"
    "Print the setups of the ORVA 3 mm receiver's catalogue that observe each sky\n"
    "FREQUENCY, best first, with where it falls in the IF.\n"
    "With no FREQUENCY, read a list from standard input: one frequency a line, then\n"
    "optionally blanks and the line's name.\n"
    "\n"
    "A FREQUENCY is digits with an optional decimal point and an optional unit, MHz (the\n"
    "default) or GHz: 86243, 86243.44, 86.24344GHz, \"86243.44 MHz\".\n"
    "\n"
    "  -m, --margin=MHZ       only setups that hold the frequency at least MHZ inside\n"
    "                         both edges\n"
    "  -v, --velocity=KM/S    the frequencies are rest frequencies of a source at this\n"
    "                         radial velocity (radio definition, positive receding;\n"
    "                         the Earth's motion is not corrected for)\n"
    "      --tsv              write tab-separated values for scripts\n"
    "      --help             display this help and exit\n"
    "      --version          output version information and exit\n"
    "\n"
    "Exit status is 0 if every frequency is covered, 1 if any is not, and 2 if trouble\n"
    "occurred.\n";

[[noreturn]] void bad_usage(const char* message)
{
    std::fprintf(stderr, "%s: %s\nTry 'setupfind --help' for more information.\n", program,
                 message);
    std::_Exit(status_trouble);
}

[[noreturn]] void bad_argument(const char* what, const char* arg, const char* why)
{
    char quoted[4 * quote_max + 8];
    quote(quoted, arg, std::strlen(arg));
    char message[4 * quote_max + 96];
    std::snprintf(message, sizeof message, "%s %s: %s", what, quoted, why);
    bad_usage(message);
}

void read_margin(const char* arg)
{
    const char* end = arg + std::strlen(arg);
    const typed_frequency t = read_typed(arg, end);
    if (t.status != number_status::ok || t.rest != end)
        bad_argument("margin", arg, "not a frequency");
    margin_khz = t.f.khz;
}

bool is_long(const char* arg) { return arg[0] == '-' && arg[1] == '-'; }

// The long option word names (up to an '='), quoted as a bad-option message shows it.
void quote_option(char* q, const char* word) { quote(q, word, std::strcspn(word, "="), '\''); }

// Says why getopt_long did not take the option it returned '?' or ':' for.
[[noreturn]] void bad_option(int c, char** argv, const option* longopts)
{
    char quoted[4 * quote_max + 8];
    char message[4 * quote_max + 96];
    // A long option, and a short one ending its word, has had its word counted in optind.
    const char* word = argv[optind - 1];
    if (c == ':' && is_long(word)) {
        quote_option(quoted, word);
        std::snprintf(message, sizeof message, "option %s requires an argument", quoted);
    } else if (c == ':') {
        const char letter = static_cast<char>(optopt);
        quote(quoted, &letter, 1, '\'');
        std::snprintf(message, sizeof message, "option requires an argument -- %s", quoted);
    } else if (optopt >= 256) {  // the value of a long option that takes no argument
        quote_option(quoted, word);
        std::snprintf(message, sizeof message, "option %s doesn't allow an argument", quoted);
    } else if (optopt == 0) {  // an unknown long option, or the start of several
        quote_option(quoted, word);
        const std::size_t n = std::strcspn(word + 2, "=");
        int matches = 0;
        for (const option* o = longopts; o->name != nullptr; ++o)
            matches += std::strncmp(o->name, word + 2, n) == 0 ? 1 : 0;
        if (matches > 1)
            std::snprintf(message, sizeof message, "option %s is ambiguous", quoted);
        else
            std::snprintf(message, sizeof message, "unrecognized option %s", quoted);
    } else {
        const char letter = static_cast<char>(optopt);
        quote(quoted, &letter, 1, '\'');
        std::snprintf(message, sizeof message, "invalid option -- %s", quoted);
    }
    bad_usage(message);
}

void read_options(int argc, char** argv)
{
    // Values from 256 up are long options without a short form.
    enum { opt_tsv = 256, opt_help, opt_version };
    static const option longopts[] = {
        {"margin", required_argument, nullptr, 'm'},
        {"velocity", required_argument, nullptr, 'v'},
        {"tsv", no_argument, nullptr, opt_tsv},
        {"help", no_argument, nullptr, opt_help},
        {"version", no_argument, nullptr, opt_version},
        {nullptr, 0, nullptr, 0},
    };
    for (;;) {
        // The leading ':' keeps getopt quiet: bad_option's messages name the program, not
        // argv[0], and escape what was typed.
        const int c = getopt_long(argc, argv, ":m:v:", longopts, nullptr);
        switch (c) {
        case -1:
            return;
        case 'm':
            read_margin(optarg);
            break;
        case 'v':
            switch (read_velocity(optarg, velocity)) {
            case velocity_status::ok:
                break;
            case velocity_status::bad_syntax:
                bad_argument("velocity", optarg, "not a number of km/s");
            case velocity_status::too_fast:
                bad_argument("velocity", optarg, "at or beyond the speed of light");
            }
            break;
        case opt_tsv:
            tsv = true;
            break;
        case opt_help:
            answer(usage);
        case opt_version:
            answer("setupfind (orvatools) " ORVA_VERSION "\n"
                   "Copyright (c) 2026 the orvatools authors.\n"
                   "License: MIT <https://opensource.org/license/mit>.\n");
        default:
            bad_option(c, argv, longopts);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // rows leave through out[], in large writes
    read_options(argc, argv);
    load_setups(table);
    make_fractions();
    make_setup_cells();
    write_header();
    if (optind < argc) {
        for (int i = optind; i < argc; ++i)
            look_up(argv[i], argv[i] + std::strlen(argv[i]), 0, false);
    } else {
        read_line_list();
    }
    flush_rows();
    flush_stdout(program, status_trouble);
    if (trouble)
        return status_trouble;
    return missed ? status_missed : 0;
}
