// The rows setupfind writes: aligned text for people, or tab-separated values for scripts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kept_lines.hpp"
#include "lookup.hpp"
#include "sources.hpp"

// Makes the cells that stay the same in every row. tsv_rows: tab-separated values;
// otherwise text, with every byte of a name that could act on a terminal escaped.
// flush_after_each: hand the rows to the system after each answer (a terminal waits for
// them); otherwise they leave in large writes. With listed sources (none: no column), each
// row names its source: in TSV in a last column `source`, in text in a column `source`
// before `line`, as wide as the widest source's name, so that the names stand in a column.
// ranges: over a window, columns `low` and `high` after `rest` give each line's lowest and
// highest sky frequency. hours: TSV rows end in a column `up_hours`, the hours of the
// window that the row's source is up (text has them in the "# " lines).
void begin_table(const setup_table& t, bool tsv_rows, bool flush_after_each,
                 const source_list& sources, bool ranges = false, bool hours = false);

// Writes a line "# text" in text mode, escaped as a name is; nothing in TSV.
void write_comment(const char* text);

// Writes the header line, after the "# " lines that come before it.
void write_table_header();

// Whether rows have the columns lgint and eu after rest, filled for catalogue lines.
void show_line_values(bool shown);

// The line that rows come for next, by its rest frequency in kHz, and with a source column
// the source's name (any bytes; cut by the caller), which must stay until the next call;
// with range columns, its lowest and highest sky frequency in kHz; with the hours column,
// the hours its source is up; with show_line_values, its values.
void start_answer(std::int64_t rest_khz, const char* source = nullptr, std::size_t n = 0,
                  std::int64_t low_khz = 0, std::int64_t high_khz = 0, double hours_up = 0,
                  const line_values& values = line_values{});

// One row for the line of start_answer: in setup s of the table, at sky frequency sky_khz
// and margin d, with the line's name (any bytes; cut by the caller).
void write_row(int s, std::int64_t sky_khz, std::int64_t d, const char* name, std::size_t n);

// Ends one answer: with flush_each, its rows leave now.
void end_answer();

// Hands every row written so far to the system (before a diagnostic, and at the end).
void flush_rows();
