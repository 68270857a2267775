// The table as astropy's ECSV 1.0. The rows are written as TSV by the table's writer and kept
// here in memory that grows as they come, since the header must hold the comments that come
// at the end of the run; at the end each TSV row is written again as a line of fields
// separated by blanks, quoted as CSV quotes them.
#include "ecsv_writer.hpp"

#include <cstdlib>
#include <cstring>

#include "cells.hpp"
#include "growing.hpp"
#include "output.hpp"
#include "shown_text.hpp"

namespace {

bool on = false;

// Text that grows, in memory from malloc.
struct text_pool {
    char* at;
    std::size_t used;
    std::size_t room;
};
text_pool rows;
text_pool comments;  // each comment as shown text, NUL-terminated

void append(text_pool& p, const char* text, std::size_t n)
{
    if (!grow(p.at, p.room, p.used + n, std::size_t{1} << 16))
        fail(program, "out of memory for the ECSV table", status_trouble);
    std::memcpy(p.at + p.used, text, n);
    p.used += n;
}

void put(const char* text) { write_stdout(program, text, std::strlen(text), status_trouble); }

// A column's type and unit, by its name; a column not known here is text.
struct column_kind {
    const char* name;
    const char* datatype;
    const char* unit;  // nullptr: none
};
constexpr column_kind kinds[] = {
    {"frequency", "float64", "MHz"}, {"rf1", "int64", "MHz"},       {"rf2", "int64", "MHz"},
    {"lo1", "int64", "MHz"},         {"if", "float64", "MHz"},      {"first_if", "float64", "MHz"},
    {"margin", "float64", "MHz"},    {"rest", "float64", "MHz"},    {"low", "float64", "MHz"},
    {"high", "float64", "MHz"},      {"lgint", "float64", nullptr}, {"eu", "float64", "K"},
    {"up_hours", "float64", "h"},
};

const column_kind* kind_of(const char* name, std::size_t n)
{
    for (const column_kind& k : kinds) {
        if (std::strlen(k.name) == n && std::memcmp(k.name, name, n) == 0)
            return &k;
    }
    return nullptr;
}

// The end of the line at p, before its newline.
const char* line_end(const char* p, const char* end)
{
    const auto* nl =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    return nl != nullptr ? nl : end;
}

// The header: a datatype entry for each name of the TSV header line p .. e.
void put_header(const char* p, const char* e)
{
    put("# %ECSV 1.0\n# ---\n# datatype:\n");
    while (p <= e) {
        const auto* tab =
            static_cast<const char*>(std::memchr(p, '\t', static_cast<std::size_t>(e - p)));
        const char* name_end = tab != nullptr ? tab : e;
        const auto n = static_cast<std::size_t>(name_end - p);
        const column_kind* k = kind_of(p, n);
        put("# - {name: ");
        write_stdout(program, p, n, status_trouble);
        if (k != nullptr && k->unit != nullptr) {
            put(", unit: ");
            put(k->unit);
        }
        put(", datatype: ");
        put(k != nullptr ? k->datatype : "string");
        put("}\n");
        p = name_end + 1;
    }
    if (comments.used > 0) {
        put("# meta:\n#   comments:\n");
        for (std::size_t i = 0; i < comments.used; i += std::strlen(comments.at + i) + 1) {
            put("#   - '");
            // YAML's single quotes hold any text but a quote, which is doubled.
            for (const char* c = comments.at + i; *c != '\0'; ++c) {
                if (*c == '\'')
                    put("''");
                else
                    write_stdout(program, c, 1, status_trouble);
            }
            put("'\n");
        }
    }
    put("# schema: astropy-2.0\n");
}

// A field of a row, quoted if it is empty or holds a blank or a quote, its quotes doubled.
void put_field(const char* p, const char* e, bool first)
{
    if (!first)
        put(" ");
    bool quoted = p == e;
    for (const char* c = p; c < e && !quoted; ++c)
        quoted = *c == ' ' || *c == '"';
    if (!quoted)
        return write_stdout(program, p, static_cast<std::size_t>(e - p), status_trouble);
    put("\"");
    for (const char* c = p; c < e; ++c) {
        const auto* quote =
            static_cast<const char*>(std::memchr(c, '"', static_cast<std::size_t>(e - c)));
        const char* to = quote != nullptr ? quote + 1 : e;
        write_stdout(program, c, static_cast<std::size_t>(to - c), status_trouble);
        if (quote != nullptr)
            put("\"");
        c = to - 1;
    }
    put("\"");
}

}  // namespace

void begin_ecsv() { on = true; }

bool ecsv_on() { return on; }

void ecsv_take(const char* text, std::size_t n) { append(rows, text, n); }

void ecsv_comment(const char* text)
{
    const std::size_t n = std::strlen(text);
    char* shown = static_cast<char*>(std::malloc(4 * n + 1));
    if (shown == nullptr)
        fail(program, "out of memory for the ECSV table", status_trouble);
    const char* end = put_shown_text(shown, text, n);
    append(comments, shown, static_cast<std::size_t>(end - shown));
    append(comments, "", 1);
    std::free(shown);
}

void end_ecsv()
{
    const char* p = rows.at;
    const char* end = rows.at + rows.used;
    if (p == nullptr)
        return;
    const char* e = line_end(p, end);
    put_header(p, e);
    // The header line itself: the names, then each row.
    for (; p < end; p = e + 1) {
        e = line_end(p, end);
        bool first = true;
        for (const char* f = p; f <= e; first = false) {
            const auto* tab =
                static_cast<const char*>(std::memchr(f, '\t', static_cast<std::size_t>(e - f)));
            const char* field_end = tab != nullptr ? tab : e;
            put_field(f, field_end, first);
            f = field_end + 1;
        }
        put("\n");
    }
}
