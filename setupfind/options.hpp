// setupfind's command line: GNU-style options, read into the settings of one run.
#pragma once

#include <cstdint>

struct settings {
    std::int64_t margin_khz = 0;
    bool has_velocity = false;
    std::int64_t velocity = 0;  // 10^-9 km/s, positive receding
    bool tsv = false;
};

// Reads the options of argv into s; the operands start at optind afterwards. Ends the run
// for --help and --version (status 0) and for a bad option (status 2, with the reason).
void read_options(int argc, char** argv, settings& s);
