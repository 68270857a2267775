// The catalogue entry: literal pieces and fixed-point fields, assembled into a caller's buffer.
#include "entry.hpp"

#include <cstddef>
#include <cstring>

#include "catalogue.hpp"
#include "fixed_field.hpp"

namespace {

// The n bytes of text at p. Where unaligned access is missing or slow (armel, riscv64) the
// compiler makes a memcpy of more than a few bytes a call of the C library's, and setupgen
// calls none that could be fortified: there the bytes are copied one by one.
char* copy(char* p, const char* text, std::size_t n)
{
#if (defined(__arm__) && !defined(__ARM_FEATURE_UNALIGNED)) || defined(__riscv)
    for (std::size_t i = 0; i < n; ++i)
        p[i] = text[i];
#else
    std::memcpy(p, text, n);
#endif
    return p + n;
}

template <std::size_t N>
char* put(char* p, const char (&text)[N])
{
    return copy(p, text, N - 1);
}

char* f6_0(char* p, float v) { return catalogue_mhz(p, v); }
char* f4_1(char* p, float v) { return fixed_field(p, v, 4, 1); }

// The same F6.0 value for each of the two IF channels, B and D: written once, then copied.
char* f6_0_twice(char* p, float v)
{
    const char* first = p;
    p = f6_0(p, v);
    p = put(p, ", ");
    return copy(p, first, 6);
}

// The entry's six lines but the closing one, syn1 and syn3 given as their four characters.
char* put_lines(char* out, const char name[7], float rflow, float rfhigh, float lo1,
                const char syn1[4], const char syn3[4], float if1low, float if1high)
{
    char* p = out;

    p = put(p, "Name = ");
    p = copy(p, name, 7);
    p = put(p, "  Station = ORVA   Priority = 0\n");

    p = put(p, "  rf1    = ");
    p = f6_0_twice(p, rflow);
    p = put(p, "   ifname = B,    D\n");

    p = put(p, "  rf2    = ");
    p = f6_0_twice(p, rfhigh);
    p = put(p, "   fe    = '3mm', '3mm'    syn(1) = ");
    p = copy(p, syn1, 4);
    p = put(p, "\n");

    p = put(p, "  pol    =   RCP,   LCP    lo1    = ");
    p = f6_0_twice(p, lo1);
    p = put(p, "  syn(3) = ");
    p = copy(p, syn3, 4);
    p = put(p, "\n");

    p = put(p, "  !  First IF = ");
    p = f6_0(p, if1low);
    p = put(p, " to ");
    p = f6_0(p, if1high);
    p = put(p, "\n");
    return p;
}

}  // namespace

void put_syn_fields(syn_fields& f, const catalogue& s)
{
    // The candidates pairing each wlo1 entry with the first of wlo2, and each wlo2 entry with
    // the first of wlo1.
    for (std::int32_t j = 0; j < nwlo1; ++j) {
        const std::int32_t c = j * nwlo2;
        f4_1(f.wlo1[j], s.syn3[c]);
    }
    for (std::int32_t k = 0; k < nwlo2; ++k)
        f4_1(f.wlo2[k], s.syn1[k]);
}

char* put_catalogue_entry_lines(char* out, const catalogue& s, std::int32_t c, const syn_fields& f)
{
    return put_lines(out, s.name[c], s.rflow[c], s.rfhigh[c], s.lo1[c], f.wlo2[c % nwlo2],
                     f.wlo1[c / nwlo2], s.if1low[c], s.if1high[c]);
}

char* put_catalogue_entry_lines(char* out, const catalogue& s, std::int32_t c)
{
    char syn1[4];
    char syn3[4];
    f4_1(syn1, s.syn1[c]);
    f4_1(syn3, s.syn3[c]);
    return put_lines(out, s.name[c], s.rflow[c], s.rfhigh[c], s.lo1[c], syn1, syn3, s.if1low[c],
                     s.if1high[c]);
}
