// The fixed-width catalogue form of a line list: one line per transition, its fields by column.
#include "line_catalogue.hpp"

#include <cstring>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Columns first .. last (from 1, both included) of the line, clipped to its end, without
// the blanks at either end.
void field(const char* text, std::size_t len, std::size_t first, std::size_t last,
           const char*& begin, const char*& end)
{
    const std::size_t from = first - 1 < len ? first - 1 : len;
    const std::size_t to = last < len ? last : len;
    begin = text + from;
    end = text + to;
    trim_blanks(begin, end);
}

// An optional sign, then digits with an optional point (at least one digit): the whole text.
// With a point required, or not allowed (an integer).
enum class point { optional, required, none };
bool is_number(const char* p, const char* end, point rule, bool sign = true)
{
    if (sign && p < end && (*p == '+' || *p == '-'))
        ++p;
    int digits = 0;
    int points = 0;
    for (; p < end; ++p) {
        if (is_digit(*p))
            ++digits;
        else if (*p == '.' && rule != point::none)
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1 && (rule != point::required || points == 1);
}

// The number at p .. end (is_number's form) in units of 10^-9, the digits beyond rounded
// toward +infinity if up, else toward -infinity. False if it has more than 9 digits before
// the point.
bool read_fixed(const char* p, const char* end, bool up, std::int64_t& v)
{
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    while (p < end && *p == '0')
        ++p;
    std::int64_t whole = 0;
    int whole_digits = 0;
    for (; p < end && is_digit(*p); ++p, ++whole_digits)
        whole = whole * 10 + (*p - '0');
    if (whole_digits > 9)
        return false;
    std::int64_t frac = 0;
    int frac_digits = 0;
    bool beyond = false;
    if (p < end && *p == '.')
        ++p;
    for (; p < end; ++p) {
        if (frac_digits < 9) {
            frac = frac * 10 + (*p - '0');
            ++frac_digits;
        } else {
            beyond = beyond || *p != '0';
        }
    }
    for (; frac_digits < 9; ++frac_digits)
        frac *= 10;
    const std::int64_t magnitude = whole * 1000000000 + frac;
    // The cut moved the value toward zero: right for +infinity below zero and for -infinity
    // above it.
    const bool away = beyond && negative != up;
    v = negative ? -(magnitude + (away ? 1 : 0)) : magnitude + (away ? 1 : 0);
    return true;
}

// FREQ, digits with one point (is_number's form, no sign), read as read_frequency reads a typed
// frequency, without its look for a unit: nano in 10^-9 MHz with the digits beyond cut off,
// khz rounded once with exact ties to even. False if it is 10^9 MHz or more.
bool read_freq(const char* p, const char* end, frequency& f)
{
    while (p < end && *p == '0')
        ++p;
    std::uint64_t whole = 0;
    int whole_digits = 0;
    for (; p < end && *p != '.'; ++p, ++whole_digits)
        whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
    if (whole_digits > 9)
        return false;
    ++p;  // the point
    std::uint64_t nano = 0;
    std::uint64_t khz = whole * 1000;
    int digits = 0;
    int past_khz = 0;  // the digits beyond the kHz: 0 none but zeros, 1 below half, 2 half, 3 above
    bool zero = whole == 0;
    for (; p < end; ++p, ++digits) {
        const int d = *p - '0';
        zero = zero && d == 0;
        if (digits < 9)
            nano = nano * 10 + static_cast<std::uint64_t>(d);
        if (digits < 3)
            khz += static_cast<std::uint64_t>(d) * (digits == 0 ? 100 : digits == 1 ? 10 : 1);
        else if (digits == 3)
            past_khz = d > 5 ? 3 : d == 5 ? 2 : d > 0 ? 1 : 0;
        else if (d != 0)
            past_khz = past_khz == 2 ? 3 : past_khz == 0 ? 1 : past_khz;
    }
    for (; digits < 9; ++digits)
        nano *= 10;
    if (past_khz == 3 || (past_khz == 2 && khz % 2 == 1))
        ++khz;
    f.khz = static_cast<std::int64_t>(khz);
    f.nano = whole * 1000000000 + nano;
    f.zero = zero;
    return true;
}

// The quantum-number columns of state s (0 upper, 1 lower), number i (0 to 5).
void quantum_number(const catalogue_line& l, std::size_t s, std::size_t i, const char*& begin,
                    const char*& end)
{
    const std::size_t first = 56 + s * 12 + i * 2;
    field(l.text, l.len, first, first + 1, begin, end);
}

// How many column pairs of quantum numbers each state shows: up to the last that is not blank
// in either state, among the first as many as QNFMT's last digit says if it is 1 to 6.
int quantum_count(const catalogue_line& l)
{
    const char* b = nullptr;
    const char* e = nullptr;
    field(l.text, l.len, 52, 55, b, e);
    std::size_t most = 6;
    if (is_number(b, e, point::none, false)) {
        const int n = e[-1] - '0';
        if (n >= 1 && n <= 6)
            most = static_cast<std::size_t>(n);
    }
    int n = 0;
    for (std::size_t s = 0; s < 2; ++s) {
        for (std::size_t i = 0; i < most; ++i) {
            quantum_number(l, s, i, b, e);
            if (b != e && static_cast<int>(i) + 1 > n)
                n = static_cast<int>(i) + 1;
        }
    }
    return n;
}

char* put(char* p, const char* text, std::size_t n)
{
    std::memcpy(p, text, n);
    return p + n;
}

}  // namespace

bool is_catalogue_line(const char* text, std::size_t len)
{
    const char* b = nullptr;
    const char* e = nullptr;
    field(text, len, 22, 29, b, e);
    if (!is_number(b, e, point::optional))
        return false;
    field(text, len, 45, 51, b, e);
    if (b != e || len >= 51)
        return is_number(b, e, point::none);
    // A record cut before TAG's digits: FREQ and ERR must be in their columns too.
    field(text, len, 1, 13, b, e);
    if (!is_number(b, e, point::required, false))
        return false;
    field(text, len, 14, 21, b, e);
    return is_number(b, e, point::optional);
}

catalogue_fault read_catalogue_line(const char* text, std::size_t len, catalogue_line& l,
                                    bool with_lgint)
{
    l.text = text;
    l.len = len;
    if (len < catalogue_min_columns)
        return catalogue_fault::too_short;
    const char* b = nullptr;
    const char* e = nullptr;
    field(text, len, 1, 13, b, e);
    if (!is_number(b, e, point::required, false))
        return catalogue_fault::freq;
    const char* freq_begin = b;
    const char* freq_end = e;
    field(text, len, 14, 21, b, e);
    if (!is_number(b, e, point::optional))
        return catalogue_fault::err;
    field(text, len, 22, 29, b, e);
    // An F8.4 field has at most 3 digits before the point; read_fixed takes 9.
    l.lgint = 0;
    if (!is_number(b, e, point::optional) || (with_lgint && !read_fixed(b, e, false, l.lgint)))
        return catalogue_fault::lgint;
    field(text, len, 45, 51, b, e);
    if (!is_number(b, e, point::none))
        return catalogue_fault::tag;
    l.lab = *b == '-';
    l.tag = 0;
    for (const char* p = b; p < e; ++p) {
        if (is_digit(*p))
            l.tag = l.tag * 10 + (*p - '0');
    }
    l.freq = frequency{};
    if (!read_freq(freq_begin, freq_end, l.freq))
        return catalogue_fault::freq_too_large;
    if (l.freq.zero)
        return catalogue_fault::freq_zero;
    return catalogue_fault::none;
}

const char* catalogue_fault_text(catalogue_fault f, const char* text, std::size_t len,
                                 const char*& part, std::size_t& part_len)
{
    struct column {
        std::size_t first;
        std::size_t last;
        const char* why;
    };
    static const column columns[] = {
        {1, 0, nullptr},
        {1, 0, "a catalogue line shorter than 55 columns"},  // the whole line
        {1, 13, "FREQ (columns 1-13) is not a number with a decimal point"},
        {1, 13, "FREQ (columns 1-13) out of range"},
        {1, 13, "FREQ (columns 1-13) is not a positive frequency"},
        {14, 21, "ERR (columns 14-21) is not a number"},
        {22, 29, "LGINT (columns 22-29) is not a number"},
        {45, 51, "TAG (columns 45-51) is not an integer"},
    };
    const column& c = columns[static_cast<int>(f)];
    const char* b = text;
    const char* e = text + len;
    if (f != catalogue_fault::too_short)
        field(text, len, c.first, c.last, b, e);
    part = b;
    part_len = static_cast<std::size_t>(e - b);
    return c.why;
}

std::size_t put_catalogue_name(char* out, const catalogue_line& l, const char* species,
                               std::size_t species_len)
{
    char* p = out;
    if (species != nullptr) {
        p = put(p, species, species_len);
    } else {
        const char* b = nullptr;
        const char* e = nullptr;
        field(l.text, l.len, 45, 51, b, e);
        if (b < e && (*b == '-' || *b == '+'))
            ++b;
        p = put(p, b, static_cast<std::size_t>(e - b));
    }
    const int n = quantum_count(l);
    for (std::size_t s = 0; s < 2 && n > 0; ++s) {
        *p++ = s == 0 ? ' ' : '-';
        bool first = true;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            const char* b = nullptr;
            const char* e = nullptr;
            quantum_number(l, s, i, b, e);
            if (b == e)
                continue;
            if (!first)
                *p++ = ',';
            first = false;
            p = put(p, b, static_cast<std::size_t>(e - b));
        }
    }
    return static_cast<std::size_t>(p - out);
}

const char* read_lgint_bound(const char* text, std::int64_t& v)
{
    const char* b = text;
    const char* e = text + std::strlen(text);
    trim_blanks(b, e);
    if (!is_number(b, e, point::optional))
        return "not a number";
    if (!read_fixed(b, e, true, v))
        return "out of range";
    return nullptr;
}
