// How every reader of the run's files says what is wrong with one of their lines.
#pragma once

#include <cstdint>

// Writes "setupfind: FILE:N: why" on standard error, or "setupfind: FILE: why" for line 0,
// which stands for the file as a whole. file is the name as put_shown_path shows it.
void say_line_fault(const char* file, std::uintmax_t line, const char* why);
