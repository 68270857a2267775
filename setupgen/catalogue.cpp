// The setup catalogue: candidate generation, rejection and ordering.
//
// Every pairing of the two synthesizer tables is a candidate setup. Its
// frequencies are worked out in single precision, one rounding per operation
// in the order written here: the catalogue depends on it, since candidates
// that would coincide in exact arithmetic differ by a unit in the last place.
#include "catalogue.hpp"

#include <cfloat>
#include <cmath>

#include "receiver.hpp"
#include "sortix.hpp"

#if defined(__FAST_MATH__)
#error "the catalogue needs IEEE single-precision arithmetic: build it without fast-math"
#endif
#if FLT_EVAL_METHOD != 0
#error "float expressions must be evaluated in float: on 32-bit x86 build with -msse2 -mfpmath=sse"
#endif
static_assert(FLT_EVAL_METHOD == 0, "single-precision operations must round to single precision");

namespace {

// GHz: wlo1 is multiplied by 6 into the first LO, wlo2 is added to it.
const float wlo1[nwlo1] = {10.9F, 11.1F, 11.4F, 11.6F, 11.9F, 12.1F,
                           12.4F, 12.6F, 12.9F, 13.1F, 13.4F, 13.6F};
const float wlo2[nwlo2] = {11.4F, 11.6F, 11.9F, 12.4F, 12.6F, 12.9F,
                           13.4F, 13.6F, 13.9F, 14.4F, 14.6F};

// MHz: the final IF band, the receiver band and the preferred first IF.
const float fif1 = static_cast<float>(final_if_low_mhz);
const float fif2 = static_cast<float>(final_if_high_mhz);
const float bandlow = static_cast<float>(band_low_mhz);
const float bandhigh = static_cast<float>(band_high_mhz);
const float bestif = static_cast<float>(preferred_first_if_mhz);
const float mult = 6.0F;
const float mhz = 1000.0F;

void generate(catalogue& s)
{
    std::int32_t i = 0;
    for (std::int32_t j = 1; j <= nwlo1; ++j) {
        for (std::int32_t k = 1; k <= nwlo2; ++k) {
            const std::int32_t c = i++;
            s.reject[c] = 0;
            const float a = (wlo1[j - 1] * mult) * mhz;
            const float b = mhz * wlo2[k - 1];
            s.lo1[c] = b + a;
            s.syn1[c] = wlo2[k - 1];
            s.syn3[c] = wlo1[j - 1];
            s.if1low[c] = (s.lo1[c] + fif1) - a;
            s.if1high[c] = (s.lo1[c] + fif2) - a;
            s.rflow[c] = s.lo1[c] + fif1;
            s.rfhigh[c] = s.lo1[c] + fif2;
            const char prefix[] = "o3mm_";
            for (int p = 0; p < 5; ++p)
                s.name[c][p] = prefix[p];
            s.name[c][5] = static_cast<char>('a' + j - 1);
            s.name[c][6] = static_cast<char>('a' + k - 1);
        }
    }
}

// Drops candidates whose sky range leaves the band; a value equal to a limit stays.
void mark_out_of_band(catalogue& s)
{
    for (std::int32_t i = 0; i < ncand; ++i) {
        if (s.rflow[i] < bandlow)
            s.reject[i] = 1;
        if (s.rfhigh[i] > bandhigh)
            s.reject[i] = 1;
    }
}

void sort_by_rflow(catalogue& s)
{
    for (std::int32_t i = 0; i < ncand; ++i) {
        s.sortkey[i] = s.rflow[i];
        s.order[i] = i + 1;
    }
    sortix(ncand, s.sortkey, s.order);
}

// Of two candidates with the same rflow, the one whose first IF lies farther from the
// preferred one gets 2 more; equal distances mark neither. Sorted by rflow, candidates with
// the same rflow stand next to each other, so only the pairs within such a run are compared.
void mark_duplicates(catalogue& s)
{
    std::int32_t run = 0;  // the first position in order of the run of equal rflow
    for (std::int32_t n = 1; n <= ncand; ++n) {
        if (n < ncand && s.sortkey[n] == s.sortkey[run])
            continue;
        for (std::int32_t a = run; a < n; ++a) {
            for (std::int32_t b = a + 1; b < n; ++b) {
                const std::int32_t i = s.order[a] - 1;
                const std::int32_t m = s.order[b] - 1;
                const float off_i = std::fabs(s.if1low[i] - bestif);
                const float off_m = std::fabs(s.if1low[m] - bestif);
                if (off_i > off_m)
                    s.reject[i] += 2;
                if (off_m > off_i)
                    s.reject[m] += 2;
            }
        }
        run = n;
    }
}

}  // namespace

void build_catalogue(catalogue& c)
{
    generate(c);
    mark_out_of_band(c);
    sort_by_rflow(c);
    mark_duplicates(c);
}
