// Checked writes to standard output and the one-line diagnostic that ends a failed run.
#pragma once

#include <cstddef>

// Writes "program: message" and a newline to standard error and exits with status 1.
[[noreturn]] void fail(const char* program, const char* message);

// The same with "program: what: <reason>", the reason being strerror(error).
[[noreturn]] void fail_errno(const char* program, const char* what, int error);

// Hands n bytes to standard output; ends the run with "program: write error: <reason>"
// if they cannot be written.
void write_stdout(const char* program, const char* text, std::size_t n);

// Pushes everything buffered for standard output to the system, failing as write_stdout does.
void flush_stdout(const char* program);
