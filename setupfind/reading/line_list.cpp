// A line list read from a descriptor: its lines in order with their numbers, blank lines and
// comments left out, and its form, told by its first other line.
#include "line_list.hpp"

#include <cstring>

#include "frequency.hpp"
#include "line_catalogue.hpp"

line_status line_list::next(list_line& l)
{
    input_line in{};
    for (;;) {
        const line_status status = reader_.read_line(in);
        if (status != line_status::line)
            return status;
        ++number_;
        const bool cut = in.cut && !in.blank_past_kept;
        const char* end = in.text + in.len;
        const char* p = skip_blanks(in.text, end);
        if ((p < end && *p == '#') || (p == end && !cut))
            continue;
        if (form_ == list_form::unknown)
            form_ =
                is_catalogue_line(in.text, in.len) ? list_form::catalogue : list_form::frequencies;
        l.text = in.text;
        l.len = in.len;
        l.cut = cut;
        l.stray_cr = in.cr_past_kept || std::memchr(in.text, '\r', in.len) != nullptr;
        l.number = number_;
        return status;
    }
}
