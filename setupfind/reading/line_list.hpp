// A line list read from a descriptor: its lines in order with their numbers, blank lines and
// comments left out, and its form, told by its first other line.
#pragma once

#include <cstddef>

#include "line_export.hpp"
#include "numbered_lines.hpp"

enum class list_form {
    unknown,      // no line read yet that is not blank or a comment
    frequencies,  // a frequency a line, then optionally blanks and the line's name
    catalogue,    // the fixed-width catalogue form
    exported,     // the line-search service's colon-separated export, under its header
};

using list_line = numbered_line;

class line_list {
public:
    // Reads fd through block[0 .. size), which the caller owns; size > line_kept.
    line_list(int fd, char* block, std::size_t size)
        : lines_(fd, block, size, passed_over::blank_and_comments)
    {
    }

    // The next line that is not blank (only spaces and tabs) nor a comment (a '#' as its
    // first byte that is not a blank); on read_error, errno tells why.
    line_status next(list_line& l);

    [[nodiscard]] list_form form() const { return form_; }

    // Exported: where the header puts the columns, and whether the line read last is it.
    [[nodiscard]] const export_columns& columns() const { return columns_; }
    [[nodiscard]] bool at_header() const { return at_header_; }

private:
    numbered_lines lines_;
    list_form form_ = list_form::unknown;
    export_columns columns_{};
    bool at_header_ = false;
};
