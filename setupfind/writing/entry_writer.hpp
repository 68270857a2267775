// The answer as a setup file for the control system: the catalogue entry of each setup, with a
// comment for each line it holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lookup.hpp"

// Starts the entry of setup s of t: its lines as the catalogue writes them, but its ' /'.
void begin_entry(const setup_table& t, int s);

// A comment in the entry begun for a line it holds: the line's name (any bytes, escaped as
// the table escapes them), its rest frequency, its sky frequency or range low .. high over
// the window, and its margin in the setup, all in kHz.
void write_entry_line(const char* name, std::size_t name_len, std::int64_t rest_khz,
                      std::int64_t low_khz, std::int64_t high_khz, std::int64_t margin_khz);

// Closes the entry begun.
void end_entry();

// Hands every entry written so far to the system.
void flush_entries();
