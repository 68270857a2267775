// Answers each frequency of a run, an operand or a line of a list: its rows, a miss or a
// diagnostic that names it.
#pragma once

#include <cstddef>

#include "lookup.hpp"
#include "options.hpp"

// Readies the answers of a run with these settings over this table.
void begin_answers(const settings& s, const setup_table& t);

// Answers an operand: a frequency with blanks around it allowed.
void answer_operand(const char* text, std::size_t n);

// Answers every line of standard input: a frequency, then optionally blanks and the line's
// name; blank lines and lines whose first non-blank byte is '#' are skipped.
void answer_line_list();

// Answers the kept lines: the rows of a plan, or the picture. Nothing for a plain run.
void finish_answers();
