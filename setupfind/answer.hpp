// Answers each frequency of a run, an operand or a line of a list: its rows, a miss or a
// diagnostic that names it.
#pragma once

#include <cstddef>

#include "frequency.hpp"
#include "report.hpp"
#include "run_state.hpp"

// Names on standard error each source that is never up in the window, or below the
// elevation limit at the time: its lines are misses for that reason.
void name_sources_never_up(const run_state& run);

// Answers an operand: a frequency with blanks around it allowed.
void answer_operand(run_state& run, const char* text, std::size_t n);

// Answers a line of a list in the list form at where: a frequency, then optionally blanks
// and the line's name. cut: the line goes on past where.len.
void answer_list_line(run_state& run, const input_place& where, bool cut);

// Answers a line of rest frequency f, named as where says, for each source of the run: its
// rows, its miss, or it is kept for the plan or the picture. in_band_only: a source for which
// the line's sky frequency lies outside the band passes it over in silence (a catalogue line,
// which another source brings into the band).
void answer_frequency(run_state& run, const input_place& where, const frequency& f,
                      bool in_band_only);

// Answers the kept lines: the rows of a plan, or the picture. Nothing for a plain run.
void finish_answers(run_state& run);
