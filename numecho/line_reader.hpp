// A file descriptor read line by line in large blocks, each line cut to its number field.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "number_field.hpp"

// The block numecho reads its input through: bytes asked of the system per read.
inline constexpr std::size_t input_block = 65536;

enum class line_status { line, end_of_input, read_error };

// Reads lines from fd through a block that the caller owns; never allocates.
// Once read(2) has returned 0 the input has ended for good: the reader never
// reads again, so a terminal user's one end-of-file keystroke is enough.
class line_reader {
public:
    line_reader(int fd, char* block, std::size_t size) : fd_(fd), block_(block), size_(size) {}

    // Reads the next line: its first number_field_width bytes go to field and
    // their count to len; the rest of the line is skipped. A line ends at a
    // newline, or at the end of input if it has any byte; a carriage return
    // right before that end belongs to the ending, not to the line.
    // On read_error, errno tells why.
    line_status read_line(char field[number_field_width], std::size_t& len);

private:
    // Refills the block: the count read, 0 at end of input or -1 on an error.
    ssize_t refill();

    int fd_;
    char* block_;
    std::size_t size_;
    // What has been read but not yet used: block_[next_] .. block_[filled_ - 1].
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
};
