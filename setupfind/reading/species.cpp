// The species directory that comes with the catalogues: a species' name by its tag. The file is
// read as numbered lines, each by column, into a table kept in order of tag.
#include "species.hpp"

#include <cstdio>
#include <cstring>

#include "cells.hpp"
#include "decimal_scan.hpp"
#include "line_fault.hpp"
#include "numbered_lines.hpp"
#include "output.hpp"

namespace {

// Where tag is, or would go, in d.all.
std::size_t place_of(const species_directory& d, std::int32_t tag)
{
    std::size_t low = 0;
    std::size_t high = d.n;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (d.all[mid].tag < tag)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// A file's lines are read through this block.
char block[input_block];

}  // namespace

species_status add_species(species_directory& d, const char* text, std::size_t len,
                           std::uintmax_t line, std::uintmax_t& first)
{
    const char* b = text;
    const char* e = text + (len < 6 ? len : 6);
    trim_blanks(b, e);
    decimal digits;
    if (!read_decimal(b, e, decimal_form{true, decimal_point::none, false}, digits))
        return species_status::bad_tag;
    const auto tag = static_cast<std::int32_t>(shifted_whole(digits, 0));  // without its sign
    const char* name = text + (len < 7 ? len : 7);
    const char* name_end = text + (len < 21 ? len : 21);
    trim_blanks(name, name_end);
    if (name == name_end)
        return species_status::no_name;
    // A directory is usually in order of tag already, so each line is placed from the end.
    std::size_t at = d.n;
    if (d.n > 0 && d.all[d.n - 1].tag >= tag) {
        at = place_of(d, tag);
        if (d.all[at].tag == tag) {
            first = d.all[at].line;
            return species_status::twice;
        }
    }
    if (d.n == max_species)
        return species_status::full;
    for (std::size_t i = d.n; i > at; --i)
        d.all[i] = d.all[i - 1];
    species_entry& s = d.all[at];
    s.tag = tag;
    s.line = line;
    s.len = static_cast<unsigned char>(name_end - name);
    std::memcpy(s.name, name, s.len);
    ++d.n;
    return species_status::ok;
}

const char* species_fault_text(species_status s)
{
    switch (s) {
    case species_status::ok:
        break;
    case species_status::bad_tag:
        return "TAG (columns 1-6) is not an integer";
    case species_status::no_name:
        return "no NAME in columns 8-21";
    case species_status::full:
        return "more than 16384 species";
    case species_status::twice:
        return "TAG (columns 1-6) given again";
    }
    return nullptr;
}

const char* species_name(species_directory& d, std::int32_t tag, std::size_t& len)
{
    if (d.last >= d.n || d.all[d.last].tag != tag) {
        d.last = place_of(d, tag);
        if (d.last >= d.n || d.all[d.last].tag != tag)
            return nullptr;
    }
    len = d.all[d.last].len;
    return d.all[d.last].name;
}

bool read_species(const char* path, species_directory& d)
{
    char shown[shown_path_max];
    put_shown_path(shown, path);
    numbered_file lines(path, shown, block, sizeof block, passed_over::blank_text,
                        read_fault_name::read_error);
    numbered_line l{};
    bool bad = false;
    while (lines.next(l)) {
        std::uintmax_t first = 0;
        const species_status s = add_species(d, l.text, l.len, l.number, first);
        if (s == species_status::ok)
            continue;
        char why[64];
        if (s == species_status::twice)
            std::snprintf(why, sizeof why, "TAG (columns 1-6) is already on line %ju", first);
        char quoted[quoted_max];
        quote(quoted, l.text, l.len);
        char message[quoted_max + sizeof why + 4];
        std::snprintf(message, sizeof message, "%s: %s", quoted,
                      s == species_status::twice ? why : species_fault_text(s));
        say_line_fault(shown, l.number, message);
        bad = true;
    }
    if (!bad && d.n == 0) {  // it would name nothing
        char message[sizeof shown + 32];
        std::snprintf(message, sizeof message, "%s: no species in it", shown);
        fail(program, message, status_trouble);
    }
    return bad;
}
