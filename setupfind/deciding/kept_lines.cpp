// The lines of a run kept in memory, for the answers that need them all at once: a plan of
// setups, or a picture.
#include "kept_lines.hpp"

#include <cstdlib>
#include <cstring>

namespace {

// Static, so that only the pages a run fills are ever touched.
kept_line lines[max_kept_lines];
plan_line ranges[max_kept_lines];
std::size_t count = 0;
// The names, back to back, in memory that grows as they come: a list of short names takes
// little, and only one of long names takes much.
char* names = nullptr;
std::size_t names_used = 0;
std::size_t names_room = 0;
std::size_t last_at = 0;
std::size_t last_len = 0;

}  // namespace

bool keep_name(const char* name, std::size_t name_len)
{
    if (names == nullptr || names_used + name_len > names_room) {
        std::size_t room = names_room > 0 ? 2 * names_room : 1 << 16;
        while (room < names_used + name_len)
            room *= 2;
        auto* grown = static_cast<char*>(std::realloc(names, room));
        if (grown == nullptr)
            return false;
        names = grown;
        names_room = room;
    }
    if (name_len > 0)
        std::memcpy(names + names_used, name, name_len);
    last_at = names_used;
    last_len = name_len;
    names_used += name_len;
    return true;
}

bool keep_line(const kept_line& l, std::int64_t low, std::int64_t high)
{
    if (count == max_kept_lines)
        return false;
    ranges[count] = {low, high, -1};
    kept_line& k = lines[count++];
    k = l;
    k.name_at = static_cast<std::uint32_t>(last_at);
    k.name_len = static_cast<std::uint32_t>(last_len);
    return true;
}

std::size_t kept_count() { return count; }
const kept_line& kept(std::size_t i) { return lines[i]; }
const char* kept_name(const kept_line& l) { return names + l.name_at; }
plan_line* kept_ranges() { return ranges; }
