// Standard input read line by line in large blocks, each line cut to its number field.
#pragma once

#include <cstddef>

#include "number_field.hpp"

// Bytes asked of the system per read.
inline constexpr std::size_t input_block = 65536;

enum class line_status { line, end_of_input, read_error };

// Reads the next line of standard input: its first number_field_width bytes go
// to field and their count to len; the rest of the line is skipped. A line
// ends at a newline, or at the end of input if it has any byte; a carriage
// return right before that end belongs to the ending, not to the line.
// On read_error, errno tells why.
line_status read_line(char field[number_field_width], std::size_t& len);
