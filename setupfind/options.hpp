// setupfind's command line: GNU-style options, read into the settings of one run.
#pragma once

#include "settings.hpp"

// Reads the options of argv into s; the operands start at optind afterwards. Ends the run
// for --help and --version (status 0) and for a bad option (status 2, with the reason).
void read_options(int argc, char** argv, settings& s);
