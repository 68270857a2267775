// Checked writes to standard output and the one-line diagnostics of a failed run.
#include "output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Hands text[0 .. n) to file descriptor fd, going on after a partial write and after a signal
// that interrupts one; false, with errno set, if the system refuses it.
bool write_all(int fd, const char* text, std::size_t n)
{
    while (n > 0) {
        const ssize_t done = write(fd, text, n);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return false;
        text += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

// Text collected for standard error and handed over in one write, or in several where it
// does not fit. By write(2) rather than stderr's stream, so that a program that never uses
// the C library's streams binds none of their functions at start-up.
struct stderr_text {
    char text[8448];
    std::size_t used = 0;

    void flush()
    {
        (void)write_all(STDERR_FILENO, text, used);  // nowhere left to report a failure
        used = 0;
    }
    void put(const char* s)
    {
        for (; *s != '\0'; ++s) {
            if (used == sizeof text)
                flush();
            text[used++] = *s;
        }
    }
};

// Appends s to message[0 .. used), keeping room for the ending zero in max bytes.
void put_bounded(char* message, std::size_t& used, std::size_t max, const char* s)
{
    for (; *s != '\0' && used < max - 1; ++s)
        message[used++] = *s;
    message[used] = '\0';
}

}  // namespace

void fail(const char* program, const char* message, int status)
{
    stderr_text err;
    err.put(program);
    err.put(": ");
    err.put(message);
    err.put("\n");
    err.flush();
    // _Exit, not exit: a failed stream must not be flushed again on the way out.
    std::_Exit(status);
}

void fail_errno(const char* program, const char* what, int error, int status)
{
    // At most the first 8191 bytes of "what: reason", so that a long file's name is cut.
    char message[8192];
    std::size_t used = 0;
    put_bounded(message, used, sizeof message, what);
    put_bounded(message, used, sizeof message, ": ");
    put_bounded(message, used, sizeof message,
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

void write_stdout_direct(const char* program, const char* text, std::size_t n, int status)
{
    if (!write_all(STDOUT_FILENO, text, n))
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

namespace {

bool is_continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// The length of the valid UTF-8 character at s[0 .. n) that begins with a byte from 0xc2
// up, or 0 if it is not one.
std::size_t char_length(const unsigned char* s, std::size_t n)
{
    const unsigned char c = s[0];
    std::size_t len = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) {
        len = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        len = 3;
        low = c == 0xe0 ? 0xa0 : 0x80;   // no overlong forms
        high = c == 0xed ? 0x9f : 0xbf;  // no surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
        len = 4;
        low = c == 0xf0 ? 0x90 : 0x80;
        high = c == 0xf4 ? 0x8f : 0xbf;  // nothing past U+10FFFF
    }
    if (len == 0 || len > n || s[1] < low || s[1] > high)
        return 0;
    for (std::size_t i = 2; i < len; ++i) {
        if (!is_continuation(s[i]))
            return 0;
    }
    return len;
}

}  // namespace

std::size_t utf8_length(const char* text, std::size_t n)
{
    return char_length(reinterpret_cast<const unsigned char*>(text), n);
}

std::size_t utf8_cut(const char* text, std::size_t n, std::size_t max)
{
    if (n <= max)
        return n;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    // Step back over the continuation bytes of a character that the cut would split, at
    // most the three that a character has.
    std::size_t cut = max;
    while (cut > 0 && max - cut < 3 && is_continuation(s[cut]))
        --cut;
    if (cut < max && char_length(s + cut, n - cut) <= max - cut)
        cut = max;  // not a character split after all: invalid bytes, cut where asked
    return cut;
}
