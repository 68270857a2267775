// The rows setupfind writes: aligned text for people, or tab-separated values for scripts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lookup.hpp"
#include "sources.hpp"

// Makes the cells that stay the same in every row. tsv_rows: tab-separated values;
// otherwise text, with every byte of a name that could act on a terminal escaped.
// flush_after_each: hand the rows to the system after each answer (a terminal waits for
// them); otherwise they leave in large writes. With listed sources (none: no column), each
// row names its source: in TSV in a last column `source`, in text in a column `source`
// before `line`, as wide as the widest source's name, so that the names stand in a column.
void begin_table(const setup_table& t, bool tsv_rows, bool flush_after_each,
                 const source_list& sources);

// Writes a line "# text" in text mode, escaped as a name is; nothing in TSV.
void write_comment(const char* text);

// Writes the header line, after the "# " lines that come before it.
void write_table_header();

// The line that rows come for next, by its rest frequency in kHz, and with a source column
// the source's name (any bytes; cut by the caller), which must stay until the next call.
void start_answer(std::int64_t rest_khz, const char* source = nullptr, std::size_t n = 0);

// One row for the line of start_answer: in setup s of the table, at sky frequency sky_khz
// and margin d, with the line's name (any bytes; cut by the caller).
void write_row(int s, std::int64_t sky_khz, std::int64_t d, const char* name, std::size_t n);

// Ends one answer: with flush_each, its rows leave now.
void end_answer();

// Hands every row written so far to the system (before a diagnostic, and at the end).
void flush_rows();
