// How every reader of the run's files says what is wrong with one of their lines: one line on
// standard error, the file and the line's number before the reason.
#include "line_fault.hpp"

#include <cstdio>

#include "cells.hpp"

void say_line_fault(const char* file, std::uintmax_t line, const char* why)
{
    if (line > 0)
        std::fprintf(stderr, "%s: %s:%ju: %s\n", program, file, line, why);
    else
        std::fprintf(stderr, "%s: %s: %s\n", program, file, why);
}
