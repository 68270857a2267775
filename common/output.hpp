// Checked writes to standard output and the one-line diagnostic that ends a failed run.
#pragma once

#include <cstddef>

// Writes "program: message" and a newline to standard error and exits with the status given.
[[noreturn]] void fail(const char* program, const char* message, int status = 1);

// The same with "program: what: <reason>", the reason being strerror(error).
[[noreturn]] void fail_errno(const char* program, const char* what, int error, int status = 1);

// Hands n bytes to standard output; ends the run with "program: write error: <reason>"
// and the status given if they cannot be written.
void write_stdout(const char* program, const char* text, std::size_t n, int status = 1);

// The same straight to the file descriptor with write(2), for a program that does not use
// standard output's stream: nothing is buffered, a partial write goes on with the rest.
void write_stdout_direct(const char* program, const char* text, std::size_t n, int status = 1);

// Appends byte c as it may stand between quote marks `quote` in a diagnostic on a terminal:
// the mark and a backslash after a backslash, control and non-ASCII bytes as three octal
// digits, which cannot run into a digit that follows.
char* put_escaped(char* out, char c, char quote);

// Pushes everything buffered for standard output to the system, failing as write_stdout does.
void flush_stdout(const char* program, int status = 1);

// The length of the valid UTF-8 character at text[0 .. n) that begins with a byte from 0x80
// up, or 0 if it is not one (a stray continuation byte, an overlong form, a surrogate, a cut
// character or one past U+10FFFF).
std::size_t utf8_length(const char* text, std::size_t n);

// The length of the longest start of text[0 .. n) of at most max bytes that does not end
// inside a UTF-8 character.
std::size_t utf8_cut(const char* text, std::size_t n, std::size_t max);
