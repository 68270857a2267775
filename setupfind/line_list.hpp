// Standard input as a list of lines, read in large blocks in bounded memory.
#pragma once

#include <cstddef>

// Bytes asked of the system per read, and the bytes kept of a longer line.
inline constexpr std::size_t list_block = 65536;
inline constexpr std::size_t line_kept = 4096;

enum class list_status { line, end_of_input, read_error };

struct list_line {
    const char* text;  // the line's first len bytes, valid until the next call
    std::size_t len;
    bool cut;  // the line was longer than line_kept and only its start is kept
};

// Reads the next line of standard input. A line ends at a newline, or at the end of input
// if it has any byte; a carriage return right before that end belongs to the ending. On
// read_error, errno tells why.
list_status next_line(list_line& line);
