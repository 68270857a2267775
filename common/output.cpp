// Checked writes to standard output and the one-line diagnostics of a failed run.
#include "output.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void fail(const char* program, const char* message, int status)
{
    std::fprintf(stderr, "%s: %s\n", program, message);
    // _Exit, not exit: a failed stream must not be flushed again on the way out.
    std::_Exit(status);
}

void fail_errno(const char* program, const char* what, int error, int status)
{
    char message[8192];  // room for a long file's name before the reason
    std::snprintf(message, sizeof message, "%s: %s", what,
                  error != 0 ? std::strerror(error) : "stream in error state");
    fail(program, message, status);
}

void write_stdout(const char* program, const char* text, std::size_t n, int status)
{
    errno = 0;
    // A line-buffered stream flushes inside fwrite, which still counts every byte as written
    // when that flush fails: only the error flag tells, while errno still holds the reason.
    if (std::fwrite(text, 1, n, stdout) != n || std::ferror(stdout) != 0)
        fail_errno(program, "write error", errno, status);
}

void flush_stdout(const char* program, int status)
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        fail_errno(program, "write error", errno, status);
}

char* put_escaped(char* out, char c, char quote)
{
    const auto u = static_cast<unsigned char>(c);
    if (c == quote || c == '\\') {
        *out++ = '\\';
        *out++ = c;
    } else if (u < 0x20 || u >= 0x7f) {
        *out++ = '\\';
        *out++ = static_cast<char>('0' + (u >> 6));
        *out++ = static_cast<char>('0' + ((u >> 3) & 7));
        *out++ = static_cast<char>('0' + (u & 7));
    } else {
        *out++ = c;
    }
    return out;
}
