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

// Appends byte c as it may stand between quote marks `quote` in a diagnostic on a terminal:
// the mark and a backslash after a backslash, control and non-ASCII bytes as three octal
// digits, which cannot run into a digit that follows.
char* put_escaped(char* out, char c, char quote);

// Pushes everything buffered for standard output to the system, failing as write_stdout does.
void flush_stdout(const char* program, int status = 1);

// Appends text[0 .. n) as it may stand in a table on a terminal: valid UTF-8 as it is, but
// control characters (C0, DEL and C1), bytes that are not valid UTF-8, and the backslash
// escaped as put_escaped escapes them. Needs room for 4 * n bytes.
char* put_shown_text(char* out, const char* text, std::size_t n);

// The length of the longest start of text[0 .. n) of at most max bytes that does not end
// inside a UTF-8 character.
std::size_t utf8_cut(const char* text, std::size_t n, std::size_t max);
