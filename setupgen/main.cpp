// setupgen: writes the catalogue of 3 mm receiver frequency setups to standard output.
#include <cstdint>
#include <cstdio>

#include "catalogue.hpp"
#include "entry.hpp"
#include "output.hpp"

namespace {

catalogue setups;
char outbuf[1 << 15];  // holds the whole catalogue, so it leaves in one write

void write_kept(const catalogue& s)
{
    for (std::int32_t n = 0; n < ncand; ++n) {
        const std::int32_t c = s.order[n] - 1;
        if (s.reject[c] == 0)
            write_entry(s.name[c], s.rflow[c], s.rfhigh[c], s.lo1[c], s.syn1[c], s.syn3[c],
                        s.if1low[c], s.if1high[c]);
    }
}

}  // namespace

int main()
{
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    build_catalogue(setups);
    write_kept(setups);
    flush_stdout("setupgen");
    return 0;
}
