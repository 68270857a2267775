// What every stage of setupfind shares: a frequency's MHz text, a quoted text and a shown name.
#include "cells.hpp"

#include <cstring>

#include "output.hpp"

namespace {

// The text of each fraction of a MHz in kHz, 1 to 999: a point and up to three digits, no
// trailing zero (".5" for 500), padded to four bytes so that it is copied in one go.
struct fraction_table {
    char text[1000][4];
    unsigned char len[1000];
};

constexpr fraction_table make_fractions()
{
    fraction_table t{};
    for (int k = 1; k < 1000; ++k) {
        char* f = t.text[k];
        f[0] = '.';
        f[1] = static_cast<char>('0' + k / 100);
        f[2] = static_cast<char>('0' + k / 10 % 10);
        f[3] = static_cast<char>('0' + k % 10);
        int len = 4;
        while (f[len - 1] == '0')
            --len;
        t.len[k] = static_cast<unsigned char>(len);
    }
    return t;
}

constexpr fraction_table fraction = make_fractions();

// Whether the valid UTF-8 character s[0 .. len) of two bytes or more is shown as it is.
bool shown_as_is(const unsigned char* s, std::size_t len)
{
    if (len == 2)
        return s[0] != 0xc2 || s[1] >= 0xa0;  // not a C1 control
    if (len != 3)
        return true;
    const bool embedding = s[0] == 0xe2 && s[1] == 0x80 && s[2] >= 0xaa && s[2] <= 0xae;
    const bool isolate = s[0] == 0xe2 && s[1] == 0x81 && s[2] >= 0xa6 && s[2] <= 0xa9;
    const bool not_xml = s[0] == 0xef && s[1] == 0xbf && s[2] >= 0xbe;
    return !embedding && !isolate && !not_xml;
}

}  // namespace

void quote(char* q, const char* text, std::size_t n, char mark, bool marks)
{
    if (marks)
        *q++ = mark;
    for (std::size_t i = 0; i < n && i < quote_max; ++i)
        q = put_escaped(q, text[i], mark);
    if (marks)
        *q++ = mark;
    if (n > quote_max) {
        *q++ = '.';
        *q++ = '.';
        *q++ = '.';
    }
    *q = '\0';
}

char* put_shown_text(char* out, const char* text, std::size_t n)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        if (s[i] >= 0x20 && s[i] < 0x7f && s[i] != '\\') {  // the common case, as it is
            *out++ = text[i++];
            continue;
        }
        std::size_t len = s[i] >= 0x80 ? utf8_length(text + i, n - i) : 0;
        if (len > 0 && !shown_as_is(s + i, len))
            len = 0;  // escape its bytes one by one
        if (len > 0) {
            std::memcpy(out, text + i, len);
            out += len;
            i += len;
        } else {
            out = put_escaped(out, text[i], '\\');
            ++i;
        }
    }
    return out;
}

void put_shown_path(char* out, const char* path)
{
    const std::size_t n = std::strlen(path);
    char* p = put_shown_text(out, path, n < path_max ? n : path_max);
    if (n > path_max) {
        std::memcpy(p, "...", 3);
        p += 3;
    }
    *p = '\0';
}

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
    std::memcpy(p, fraction.text[frac], 4);
    return p + fraction.len[frac];
}

std::size_t mhz_fraction_len(std::int64_t khz) { return fraction.len[khz % 1000]; }
