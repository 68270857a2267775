// The lines of a file with their numbers: each line of the common reader counted, its cut
// judged with the blanks after it not counting, and the lines that say nothing passed over.
#include "numbered_lines.hpp"

#include <cstring>

#include "decimal_scan.hpp"

bool numbered_lines::says_nothing(const input_line& in, bool cut) const
{
    const char* end = in.text + in.len;
    const char* p = skip_blanks(in.text, end);
    switch (skip_) {
    case passed_over::none:
        return false;
    case passed_over::blank_text:
        return p == end;
    case passed_over::blank_and_comments:
        return (p < end && *p == '#') || (p == end && !cut);
    }
    return false;
}

line_status numbered_lines::next(numbered_line& l)
{
    input_line in{};
    for (;;) {
        const line_status status = reader_.read_line(in);
        if (status != line_status::line)
            return status;
        ++number_;
        // Trailing blanks are not content.
        const bool cut = in.cut && !in.blank_past_kept;
        if (says_nothing(in, cut))
            continue;
        l.text = in.text;
        l.len = in.len;
        l.cut = cut;
        l.stray_cr = in.cr_past_kept || std::memchr(in.text, '\r', in.len) != nullptr;
        l.number = number_;
        return status;
    }
}
