// Standard input as a list of lines, read in large blocks in bounded memory.
#include "line_list.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What has been read but not yet used: block[next] .. block[filled - 1].
char block[list_block];
std::size_t next = 0;
std::size_t filled = 0;
bool ended = false;    // read(2) has reported the end of input
char held[line_kept];  // the start of a line longer than the block

// Reads more input into the block after what is there; false on a read error.
bool read_more()
{
    ssize_t n = 0;
    do
        n = read(STDIN_FILENO, block + filled, sizeof block - filled);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return false;
    if (n == 0)
        ended = true;
    filled += static_cast<std::size_t>(n);
    return true;
}

// Drops the rest of a line that fills the whole block, up to and with its newline.
bool skip_rest()
{
    for (;;) {
        next = filled = 0;
        if (!read_more())
            return false;
        if (ended)
            return true;
        const auto* newline = static_cast<const char*>(std::memchr(block, '\n', filled));
        if (newline != nullptr) {
            next = static_cast<std::size_t>(newline - block) + 1;
            return true;
        }
    }
}

list_status take(list_line& line, const char* start, std::size_t len)
{
    if (len > 0 && start[len - 1] == '\r')
        --len;
    line = {start, len, false};
    return list_status::line;
}

}  // namespace

list_status next_line(list_line& line)
{
    for (;;) {
        const char* start = block + next;
        const std::size_t left = filled - next;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', left));
        if (newline != nullptr) {
            next += static_cast<std::size_t>(newline - start) + 1;
            return take(line, start, static_cast<std::size_t>(newline - start));
        }
        if (ended) {
            if (left == 0)
                return list_status::end_of_input;
            next = filled;
            return take(line, start, left);
        }
        if (left == sizeof block) {
            std::memcpy(held, block, sizeof held);
            if (!skip_rest())
                return list_status::read_error;
            line = {held, sizeof held, true};
            return list_status::line;
        }
        // Move the line's start to the front of the block and read the rest after it.
        std::memmove(block, start, left);
        next = 0;
        filled = left;
        if (!read_more())
            return list_status::read_error;
    }
}
