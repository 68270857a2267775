// A line list read from a descriptor: its lines in order with their numbers, blank lines and
// comments left out, and its form, told by its first other line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "line_reader.hpp"

// Bytes of a line that are kept; a longer line is cut, unless only blanks follow.
inline constexpr std::size_t line_kept = 4096;

enum class list_form {
    unknown,      // no line read yet that is not blank or a comment
    frequencies,  // a frequency a line, then optionally blanks and the line's name
    catalogue,    // the fixed-width catalogue form
};

struct list_line {
    const char* text;  // the line's first line_kept bytes; valid until the next line is read
    std::size_t len;
    bool cut;               // the line goes on past text with more than blanks
    bool stray_cr;          // a carriage return that does not end the line
    std::uintmax_t number;  // counted from 1, blank lines and comments too
};

class line_list {
public:
    // Reads fd through block[0 .. size), which the caller owns; size > line_kept.
    line_list(int fd, char* block, std::size_t size) : reader_(fd, block, size, line_kept) {}

    // The next line that is not blank (only spaces and tabs) nor a comment (a '#' as its
    // first byte that is not a blank); on read_error, errno tells why.
    line_status next(list_line& l);

    [[nodiscard]] list_form form() const { return form_; }

private:
    line_reader reader_;
    std::uintmax_t number_ = 0;
    list_form form_ = list_form::unknown;
};
