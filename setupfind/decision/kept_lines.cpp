// The lines of a run kept in memory, for the answers that need them all at once: a plan of
// setups, or a picture.
#include "kept_lines.hpp"

#include <cstring>

#include "cells.hpp"

namespace {

// Static, so that only the pages a run fills are ever touched.
kept_line lines[max_kept_lines];
std::size_t count = 0;
char names[max_kept_lines * name_max];
std::size_t names_used = 0;

}  // namespace

bool keep_line(const kept_line& l, const char* name, std::size_t name_len)
{
    if (count == max_kept_lines)
        return false;
    kept_line& k = lines[count++];
    k = l;
    k.name_at = static_cast<std::uint32_t>(names_used);
    k.name_len = static_cast<std::uint32_t>(name_len);
    std::memcpy(names + names_used, name, name_len);
    names_used += name_len;
    return true;
}

std::size_t kept_count() { return count; }
const kept_line& kept(std::size_t i) { return lines[i]; }
const char* kept_name(const kept_line& l) { return names + l.name_at; }
