// The answer as a setup file for the control system: each entry's lines come from the same
// writer as setupgen's, so that the control system gets the catalogue's text to the byte.
#include "entry_writer.hpp"

#include <cstring>

#include "cells.hpp"
#include "entry.hpp"
#include "line_label.hpp"
#include "output.hpp"

namespace {

// Entries wait here and leave in large writes.
char out[1 << 16];
std::size_t used = 0;
// Room a comment needs at most: a name and a source of name_max bytes each escaped four to a
// byte, four frequencies and the words around them.
constexpr std::size_t comment_max = 8 * name_max + 160;

template <std::size_t N>
char* put_text(char* p, const char (&text)[N])
{
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

// What the comment is about, "name: ", with a list of sources "name (source): ", where a
// line without a name is named by its rest frequency; nothing for a line without a name and
// a source, whose comment begins with its rest frequency anyway.
char* put_about(char* p, const entry_line& l)
{
    const rest_name rest = name_of_rest(l.rest_khz);
    const label_part lead = l.source == nullptr ? label_part{l.name, l.name_len, true}
                                                : line_lead(l.name, l.name_len, rest);
    const line_label label{lead, {{l.source, l.source_len, true}, {nullptr, 0, false}}, false};
    char* end = put_label(p, label, label_style::terminal);
    return end == p ? p : put_text(end, ": ");
}

void make_room(std::size_t n)
{
    if (used > sizeof out - n)
        flush_entries();
}

}  // namespace

void begin_entry(const setup_table& t, int s)
{
    make_room(entry_max);
    char* p = put_catalogue_entry_lines(out + used, *t.from, t.candidate[s]);
    used = static_cast<std::size_t>(p - out);
}

void write_entry_line(const entry_line& l)
{
    make_room(comment_max);
    char* p = put_text(out + used, "  !  ");
    p = put_about(p, l);
    p = put_text(p, "rest ");
    p = put_mhz(p, l.rest_khz);
    p = put_text(p, " MHz, sky ");
    p = put_mhz(p, l.low_khz);
    if (l.high_khz != l.low_khz) {
        *p++ = '-';
        p = put_mhz(p, l.high_khz);
    }
    p = put_text(p, " MHz, margin ");
    p = put_mhz(p, l.margin_khz);
    p = put_text(p, " MHz\n");
    used = static_cast<std::size_t>(p - out);
}

void end_entry()
{
    make_room(entry_close_len);
    std::memcpy(out + used, entry_close, entry_close_len);
    used += entry_close_len;
}

void flush_entries()
{
    if (used > 0)
        write_stdout(program, out, used, status_trouble);
    used = 0;
}
