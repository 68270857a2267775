// Checked writes to standard output, the one-line diagnostic that ends a failed run, and the
// escape of one byte in a diagnostic.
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
