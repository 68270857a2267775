// Checked writes to standard output and the one-line diagnostic that ends a failed run.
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
    char message[256];
    std::snprintf(message, sizeof message, "%s: %s", what,
                  error != 0 ? std::strerror(error) : "stream in error state");
    fail(program, message, status);
}

void write_stdout(const char* program, const char* text, std::size_t n, int status)
{
    errno = 0;
    if (std::fwrite(text, 1, n, stdout) != n)
        fail_errno(program, "write error", errno, status);
}

void flush_stdout(const char* program, int status)
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        fail_errno(program, "write error", errno, status);
}
