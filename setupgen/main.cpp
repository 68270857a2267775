// setupgen: writes the catalogue of 3 mm receiver frequency setups to standard output.
#include <cstddef>
#include <cstdint>

#include "catalogue.hpp"
#include "entry.hpp"
#include "output.hpp"

namespace {

catalogue setups;
char text[ncand * entry_max];  // the whole catalogue, so that it leaves in one write

// Writes the entries of the kept setups in order of rf1 into text; returns their end.
char* put_kept(const catalogue& s)
{
    syn_fields syn;  // put_syn_fields writes every field; zeroing it is a memset on some targets
    put_syn_fields(syn, s);
    char* p = text;
    for (std::int32_t n = 0; n < ncand; ++n) {
        const std::int32_t c = s.order[n] - 1;
        if (s.reject[c] != 0)
            continue;
        p = put_catalogue_entry_lines(p, s, c, syn);
        for (std::size_t i = 0; i < entry_close_len; ++i)
            *p++ = entry_close[i];
    }
    return p;
}

}  // namespace

int main()
{
    build_catalogue(setups);
    const char* end = put_kept(setups);
    write_stdout_direct("setupgen", text, static_cast<std::size_t>(end - text));
    return 0;
}
