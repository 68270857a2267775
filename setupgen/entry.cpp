// The catalogue entry: literal pieces and fixed-point fields, assembled and written in one go.
#include "entry.hpp"

#include <cstring>

#include "catalogue.hpp"
#include "fixed_field.hpp"
#include "output.hpp"

namespace {

template <std::size_t N>
char* put(char* p, const char (&text)[N])
{
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

char* f6_0(char* p, float v) { return catalogue_mhz(p, v); }
char* f4_1(char* p, float v) { return fixed_field(p, v, 4, 1); }

// The same F6.0 value for each of the two IF channels, B and D: written once, then copied.
char* f6_0_twice(char* p, float v)
{
    const char* first = p;
    p = f6_0(p, v);
    p = put(p, ", ");
    std::memcpy(p, first, 6);
    return p + 6;
}

}  // namespace

char* put_entry_lines(char* out, const char name[7], float rflow, float rfhigh, float lo1,
                      float syn1, float syn3, float if1low, float if1high)
{
    char* p = out;

    p = put(p, "Name = ");
    std::memcpy(p, name, 7);
    p += 7;
    p = put(p, "  Station = ORVA   Priority = 0\n");

    p = put(p, "  rf1    = ");
    p = f6_0_twice(p, rflow);
    p = put(p, "   ifname = B,    D\n");

    p = put(p, "  rf2    = ");
    p = f6_0_twice(p, rfhigh);
    p = put(p, "   fe    = '3mm', '3mm'    syn(1) = ");
    p = f4_1(p, syn1);
    p = put(p, "\n");

    p = put(p, "  pol    =   RCP,   LCP    lo1    = ");
    p = f6_0_twice(p, lo1);
    p = put(p, "  syn(3) = ");
    p = f4_1(p, syn3);
    p = put(p, "\n");

    p = put(p, "  !  First IF = ");
    p = f6_0(p, if1low);
    p = put(p, " to ");
    p = f6_0(p, if1high);
    p = put(p, "\n");
    return p;
}

char* put_catalogue_entry_lines(char* out, const catalogue& s, std::int32_t c)
{
    return put_entry_lines(out, s.name[c], s.rflow[c], s.rfhigh[c], s.lo1[c], s.syn1[c], s.syn3[c],
                           s.if1low[c], s.if1high[c]);
}

void write_entry(const char name[7], float rflow, float rfhigh, float lo1, float syn1, float syn3,
                 float if1low, float if1high)
{
    char text[entry_max];
    char* p = put_entry_lines(text, name, rflow, rfhigh, lo1, syn1, syn3, if1low, if1high);
    p = put(p, entry_close);
    write_stdout("setupgen", text, static_cast<std::size_t>(p - text));
}
