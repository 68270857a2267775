// setupgen: writes the catalogue of 3 mm receiver frequency setups to standard output.
//
// Every pairing of the two synthesizer tables is a candidate setup. Its
// frequencies are worked out in single precision, one rounding per operation
// in the order written here: the catalogue depends on it, since candidates
// that would coincide in exact arithmetic differ by a unit in the last place.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "entry.hpp"
#include "output.hpp"
#include "sortix.hpp"

#if defined(__FAST_MATH__)
#error "setupgen needs IEEE single-precision arithmetic: build it without fast-math"
#endif
static_assert(FLT_EVAL_METHOD == 0, "single-precision operations must round to single precision");

namespace {

constexpr std::int32_t nwlo1 = 12;
constexpr std::int32_t nwlo2 = 11;
constexpr std::int32_t ncand = nwlo1 * nwlo2;

// GHz: wlo1 is multiplied by 6 into the first LO, wlo2 is added to it.
const float wlo1[nwlo1] = {10.9F, 11.1F, 11.4F, 11.6F, 11.9F, 12.1F,
                           12.4F, 12.6F, 12.9F, 13.1F, 13.4F, 13.6F};
const float wlo2[nwlo2] = {11.4F, 11.6F, 11.9F, 12.4F, 12.6F, 12.9F,
                           13.4F, 13.6F, 13.9F, 14.4F, 14.6F};

// MHz: the final IF band, the receiver band and the preferred first IF.
const float fif1 = 512.0F;
const float fif2 = 1024.0F;
const float bandlow = 79700.0F;
const float bandhigh = 96200.0F;
const float bestif = 14200.0F;
const float mult = 6.0F;
const float mhz = 1000.0F;

// Per-candidate data, position i - 1 for candidate i.
char name[ncand][7];
float lo1[ncand];
float rflow[ncand];
float rfhigh[ncand];
float if1low[ncand];
float if1high[ncand];
float syn1[ncand];
float syn3[ncand];
std::int32_t reject[ncand];
float sortkey[ncand];
std::int32_t order[ncand];

char outbuf[1 << 15];  // holds the whole catalogue, so it leaves in one write

void generate()
{
    std::int32_t i = 0;
    for (std::int32_t j = 1; j <= nwlo1; ++j) {
        for (std::int32_t k = 1; k <= nwlo2; ++k) {
            const std::int32_t c = i++;
            reject[c] = 0;
            const float a = (wlo1[j - 1] * mult) * mhz;
            const float b = mhz * wlo2[k - 1];
            lo1[c] = b + a;
            syn1[c] = wlo2[k - 1];
            syn3[c] = wlo1[j - 1];
            if1low[c] = (lo1[c] + fif1) - a;
            if1high[c] = (lo1[c] + fif2) - a;
            rflow[c] = lo1[c] + fif1;
            rfhigh[c] = lo1[c] + fif2;
            const char prefix[] = "o3mm_";
            for (int p = 0; p < 5; ++p)
                name[c][p] = prefix[p];
            name[c][5] = static_cast<char>('a' + j - 1);
            name[c][6] = static_cast<char>('a' + k - 1);
        }
    }
}

// Drops candidates outside the band, and those for which another candidate
// with the same rflow has a first IF nearer the preferred one.
void mark_rejects()
{
    for (std::int32_t i = 0; i < ncand; ++i) {
        if (rflow[i] < bandlow)
            reject[i] = 1;
        if (rfhigh[i] > bandhigh)
            reject[i] = 1;
    }
    // Each pair once: of two with the same rflow, the one farther from the preferred first IF
    // gets 2 more; equal distances mark neither.
    for (std::int32_t i = 0; i < ncand; ++i) {
        for (std::int32_t m = i + 1; m < ncand; ++m) {
            if (rflow[m] != rflow[i])
                continue;
            const float off_i = std::fabs(if1low[i] - bestif);
            const float off_m = std::fabs(if1low[m] - bestif);
            if (off_i > off_m)
                reject[i] += 2;
            if (off_m > off_i)
                reject[m] += 2;
        }
    }
}

void sort_by_rflow()
{
    for (std::int32_t i = 0; i < ncand; ++i) {
        sortkey[i] = rflow[i];
        order[i] = i + 1;
    }
    sortix(ncand, sortkey, order);
}

void write_kept()
{
    for (std::int32_t n = 0; n < ncand; ++n) {
        const std::int32_t c = order[n] - 1;
        if (reject[c] == 0)
            write_entry(name[c], rflow[c], rfhigh[c], lo1[c], syn1[c], syn3[c], if1low[c],
                        if1high[c]);
    }
}

}  // namespace

int main()
{
    std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
    generate();
    mark_rejects();
    sort_by_rflow();
    write_kept();
    flush_stdout("setupgen");
    return 0;
}
