// Standard input read line by line in large blocks, each line cut to its number field.
#include "line_reader.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What has been read but not yet used: block[next] .. block[filled - 1].
char block[input_block];
std::size_t next = 0;
std::size_t filled = 0;

// Refills the block; the count read, 0 at end of input or -1 on an error. A
// terminal gives one line per read.
ssize_t refill()
{
    ssize_t n = 0;
    do
        n = read(STDIN_FILENO, block, sizeof block);
    while (n < 0 && errno == EINTR);
    next = 0;
    filled = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n;
}

}  // namespace

line_status read_line(char field[number_field_width], std::size_t& len)
{
    len = 0;
    bool any = false;
    bool cut = false;  // the line is longer than the field
    for (;;) {
        if (next == filled) {
            const ssize_t n = refill();
            if (n < 0)
                return line_status::read_error;
            if (n == 0)
                break;
        }
        any = true;
        const char* start = block + next;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', filled - next));
        const std::size_t taken =
            newline != nullptr ? static_cast<std::size_t>(newline - start) : filled - next;
        const std::size_t room = number_field_width - len;
        const std::size_t kept = taken < room ? taken : room;
        std::memcpy(field + len, start, kept);
        len += kept;
        cut = cut || taken > kept;
        next += taken;
        if (newline != nullptr) {
            ++next;
            break;
        }
    }
    if (!any)
        return line_status::end_of_input;
    if (!cut && len > 0 && field[len - 1] == '\r')
        --len;
    return line_status::line;
}
