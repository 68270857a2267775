// Answers each frequency of a run, an operand or a line of a list: its rows, a miss or a
// diagnostic that names it.
#include "answer.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "frequency.hpp"
#include "line_list.hpp"
#include "output.hpp"
#include "report.hpp"
#include "table_writer.hpp"

namespace {

const settings* run = nullptr;
const setup_table* table = nullptr;
coverage found;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

const char* skip_blanks(const char* p, const char* end)
{
    while (p < end && is_blank(*p))
        ++p;
    return p;
}

// The sky frequency of rest frequency f in kHz, with the run's velocity applied.
std::int64_t sky_of(const frequency& f)
{
    return run->has_velocity ? sky_khz(f, run->velocity) : f.khz;
}

// A frequency of 10^9 MHz or more: outside the band, unless a velocity near the speed of
// light could bring it down into it, which is more than the exact arithmetic holds.
void answer_too_large(const input_place& where)
{
    const double c = static_cast<double>(light_speed);
    const double least = 1e9 * (c - static_cast<double>(run->velocity)) / c;  // MHz
    if (run->has_velocity && least <= 2.0 * static_cast<double>(band_high) / 1000)
        return bad_input(where, "frequency out of range");
    report_miss(where, miss{0, 0, false, true}, *table, found, run->margin_khz);
}

// Looks the frequency at text .. end up, with its name after it (a line), or nothing but
// blanks (an operand). cut says the line went on past end.
void look_up(input_place where, const char* text, const char* end, bool cut)
{
    frequency f;
    const char* rest = nullptr;
    const char* unit = nullptr;
    const char* unit_end = nullptr;
    const number_status status = read_frequency(text, end, f, rest, unit, unit_end);
    if (status == number_status::ok)
        rest = skip_blanks(rest, end);
    if (cut && (status != number_status::ok || rest == end))
        return bad_input(where, "line too long");  // no whole frequency in what is kept
    switch (status) {
    case number_status::ok:
        break;
    case number_status::bad_syntax:
        return bad_input(where, "not a frequency");
    case number_status::unknown_unit: {
        char quoted[quoted_max];
        quote(quoted, unit, static_cast<std::size_t>(unit_end - unit));
        char why[quoted_max + 16];
        std::memcpy(why, "unknown unit ", 13);
        std::memcpy(why + 13, quoted, std::strlen(quoted) + 1);
        return bad_input(where, why);
    }
    case number_status::too_large:
        if (where.line == 0 && skip_blanks(rest, end) != end)
            return bad_input(where, "not a frequency");
        where.len = static_cast<std::size_t>(rest - text);  // the miss quotes the number alone
        where.text = text;
        where.name = skip_blanks(rest, end);
        where.name_len = utf8_cut(where.name, static_cast<std::size_t>(end - where.name), name_max);
        return answer_too_large(where);
    }
    if (where.line == 0 && rest != end)
        return bad_input(where, "not a frequency");
    if (f.zero)
        return bad_input(where, "not a positive frequency");
    where.name = rest;
    where.name_len = utf8_cut(rest, static_cast<std::size_t>(end - rest), name_max);

    const std::int64_t sky = sky_of(f);
    const miss m{sky, f.khz, run->has_velocity, !run->has_velocity && sky == 0};
    if (sky < band_low || sky > band_high)
        return report_miss(where, m, *table, found, run->margin_khz);
    find_setups(*table, sky, run->margin_khz, found);
    if (found.hits == 0)
        return report_miss(where, m, *table, found, run->margin_khz);
    start_answer(sky, f.khz);
    for (int i = 0; i < found.hits; ++i)
        write_row(found.hit[i], sky, found.distance[i], where.name, where.name_len);
    end_answer();
}

std::uintmax_t lines_read = 0;

void answer_line(const char* text, std::size_t len, bool cut)
{
    ++lines_read;
    const char* end = text + len;
    const char* p = skip_blanks(text, end);
    if (*p == '#' && p < end)
        return;
    const input_place where{lines_read, text, len, nullptr, 0};
    if (std::memchr(text, '\r', len) != nullptr)
        return bad_input(where, "carriage return inside the line");
    if (p == end && !cut)
        return;
    look_up(where, p, end, cut);
}

}  // namespace

void begin_answers(const settings& s, const setup_table& t)
{
    run = &s;
    table = &t;
}

void answer_operand(const char* text, std::size_t n)
{
    const char* end = text + n;
    look_up(input_place{0, text, n, nullptr, 0}, skip_blanks(text, end), end, false);
}

void answer_line_list()
{
    list_line l{};
    for (;;) {
        switch (next_line(l)) {
        case list_status::line:
            answer_line(l.text, l.len, l.cut);
            break;
        case list_status::end_of_input:
            return;
        case list_status::read_error: {
            const int error = errno;
            flush_rows();
            fail_errno(program, "read error", error, status_trouble);
        }
        }
    }
}
