// A file descriptor read line by line in large blocks, each line cut to its number field.
#include "line_reader.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

// A terminal gives one line per read; a signal that interrupts the read is not an error.
ssize_t line_reader::refill()
{
    if (ended_)
        return 0;
    ssize_t n = 0;
    do
        n = read(fd_, block_, size_);
    while (n < 0 && errno == EINTR);
    next_ = 0;
    filled_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    ended_ = n == 0;
    return n;
}

line_status line_reader::read_line(char field[number_field_width], std::size_t& len)
{
    len = 0;
    bool any = false;
    bool cut = false;  // the line is longer than the field
    for (;;) {
        if (next_ == filled_) {
            const ssize_t n = refill();
            if (n < 0)
                return line_status::read_error;
            if (n == 0)
                break;
        }
        any = true;
        const char* start = block_ + next_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', filled_ - next_));
        const std::size_t taken =
            newline != nullptr ? static_cast<std::size_t>(newline - start) : filled_ - next_;
        const std::size_t room = number_field_width - len;
        const std::size_t kept = taken < room ? taken : room;
        std::memcpy(field + len, start, kept);
        len += kept;
        cut = cut || taken > kept;
        next_ += taken;
        if (newline != nullptr) {
            ++next_;
            break;
        }
    }
    if (!any)
        return line_status::end_of_input;
    if (!cut && len > 0 && field[len - 1] == '\r')
        --len;
    return line_status::line;
}
