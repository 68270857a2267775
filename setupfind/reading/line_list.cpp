// A line list read from a descriptor: its lines in order with their numbers, blank lines and
// comments left out, and its form, told by its first other line.
#include "line_list.hpp"

#include "line_catalogue.hpp"

line_status line_list::next(list_line& l)
{
    const line_status status = lines_.next(l);
    at_header_ = false;
    if (status != line_status::line || form_ != list_form::unknown)
        return status;
    if (read_export_header(l.text, l.len, columns_)) {
        form_ = list_form::exported;
        at_header_ = true;
    } else {
        form_ = is_catalogue_line(l.text, l.len) ? list_form::catalogue : list_form::frequencies;
    }
    return status;
}
