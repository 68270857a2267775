// What every stage of setupfind shares: the program's name and statuses, the bounds of a
// name and a quote, a frequency's MHz text, a quoted text and a name as it is shown.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr char program[] = "setupfind";
inline constexpr int status_missed = 1;       // some frequency has no row
inline constexpr int status_trouble = 2;      // bad input, or a read or write error
inline constexpr std::size_t name_max = 256;  // bytes of a line's name that are kept
inline constexpr std::size_t quote_max = 64;  // bytes of an offending text that are quoted
// Room for a quoted text: every byte escaped to four, the marks and "...".
inline constexpr std::size_t quoted_max = 4 * quote_max + 8;

// Writes text between quote marks into q, cut after quote_max bytes with "..." after the
// closing mark, every byte that could act on a terminal escaped. Without marks, the text
// is escaped the same way but stands bare (a line's name in parentheses).
void quote(char* q, const char* text, std::size_t n, char mark = '"', bool marks = true);

// Appends text[0 .. n) as it may stand in a table on a terminal or in a picture: valid UTF-8
// as it is, but the backslash and every byte of a character that could act on a terminal
// or that XML cannot hold escaped as put_escaped escapes them: C0 and C1 controls, DEL,
// bytes that are not valid UTF-8, the bidirectional embeddings, overrides and isolates
// (U+202A-U+202E, U+2066-U+2069), which reorder the rest of a line, and U+FFFE and U+FFFF.
// Needs room for 4 * n bytes.
char* put_shown_text(char* out, const char* text, std::size_t n);

// Bytes of a file's name that diagnostics show before ":N:"; a longer one ends in "...".
inline constexpr std::size_t path_max = 1024;
// Room for a file's name as shown: every byte escaped to four, "..." and the NUL.
inline constexpr std::size_t shown_path_max = 4 * path_max + 4;

// Writes the NUL-terminated file name path into out (shown_path_max bytes) as diagnostics
// show it, bare: escaped as put_shown_text escapes, cut after path_max bytes with "...".
void put_shown_path(char* out, const char* path);

// Writes khz (not negative) as MHz: plain decimal with at most 3 decimals and no trailing
// zeros. Returns the end of what it wrote (at most 24 bytes).
char* put_mhz(char* p, std::int64_t khz);

// How many bytes of put_mhz's text are its point and decimals: 0 for a whole MHz.
std::size_t mhz_fraction_len(std::int64_t khz);
