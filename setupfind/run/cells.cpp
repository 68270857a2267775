// A frequency's MHz text, from a table of the thousand fractions of a MHz.
#include "cells.hpp"

#include <cstring>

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

}  // namespace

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
