// Fuzzes the setup-file check with arbitrary lines against two other routes to its verdict:
// the same lines after the whole catalogue, which must fault on the same lines for the same
// reasons, and, for a file it takes, the same lines with a comment after each, which it must
// take too, holding the same setups.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entry.hpp"
#include "lookup.hpp"
#include "numbered_lines.hpp"
#include "setup_file.hpp"

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

struct verdict {
    std::vector<std::string> faults;  // "N:why" without the digits of why
    std::string end;                  // why the file fails as a whole, if it does
    int nchosen = 0;
    std::vector<bool> chosen;
};

// Checks lines after the state `from`, in which skipped lines were checked already.
verdict check_lines(const setup_check& from, const std::vector<std::string>& lines)
{
    static setup_check c;
    c = from;  // outside an entry: no statement points into the copied text
    const std::uintmax_t skipped = from.line;
    verdict v;
    for (const std::string& l : lines) {
        const bool cut = l.size() > line_kept;
        const char* why = check_setup_line(c, l.data(), cut ? line_kept : l.size(), cut);
        if (why == nullptr)
            continue;
        if (std::strchr(why, '\n') != nullptr || c.why_line != c.line)
            finding("a fault that is not one line, or names another line", why);
        // The line numbers a fault quotes count from the first line given.
        std::string text = std::to_string(c.why_line - skipped) + ":";
        for (const char* p = why; *p != '\0'; ++p)
            if (*p < '0' || *p > '9')
                text += *p;
        v.faults.push_back(text);
    }
    if (const char* why = end_setup_check(c))
        v.end = why;
    v.nchosen = c.nchosen;
    v.chosen.assign(c.chosen, c.chosen + c.table->n);
    return v;
}

struct world {
    setup_table table;
    setup_check start;            // before the first line
    setup_check after_catalogue;  // after the catalogue's own entries, all taken and forgotten
};

const world& the_world()
{
    static world* w = [] {
        auto* made = new world;
        load_setups(made->table);
        begin_setup_check(made->start, made->table);
        std::vector<std::string> lines;
        for (int s = 0; s < made->table.n; ++s) {
            char text[entry_max];
            const char* end =
                put_catalogue_entry_lines(text, *made->table.from, made->table.candidate[s]);
            std::string entry(text, static_cast<std::size_t>(end - text));
            entry += entry_close;
            for (std::size_t at = 0; at < entry.size();) {
                const std::size_t nl = entry.find('\n', at);
                lines.push_back(entry.substr(at, nl - at));
                at = nl + 1;
            }
        }
        setup_check& c = made->after_catalogue;
        begin_setup_check(c, made->table);
        for (const std::string& l : lines) {
            if (const char* why = check_setup_line(c, l.data(), l.size(), false))
                finding("the catalogue's own entries are refused", why);
        }
        if (c.nchosen != made->table.n || c.open)
            finding("the catalogue's own entries are not all taken", "");
        // A setup may stand in a file once: the file's own entries after these are not
        // refused as given twice.
        for (int s = 0; s < made->table.n; ++s)
            c.chosen[s] = false;
        return made;
    }();
    return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const world& w = the_world();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < input.size();) {
        std::size_t nl = input.find('\n', at);
        if (nl == std::string::npos)
            nl = input.size();
        lines.push_back(input.substr(at, nl - at));
        at = nl + 1;
    }
    const verdict alone = check_lines(w.start, lines);
    const verdict behind = check_lines(w.after_catalogue, lines);
    if (behind.faults != alone.faults)
        finding("faults differ after the catalogue", input);
    // Alone, a file of no entry fails as a whole; after the catalogue it holds them all.
    const bool no_entry = alone.end == "no setup entry";
    if (behind.end.empty() != (alone.end.empty() || no_entry))
        finding("the verdict on the whole file differs after the catalogue", input);

    if (!alone.faults.empty() || !alone.end.empty())
        return 0;
    std::vector<std::string> commented = lines;
    for (std::string& l : commented) {
        if (l.size() > line_kept - 8)
            return 0;
        l += " ! x";
    }
    const verdict with_comments = check_lines(w.start, commented);
    if (!with_comments.faults.empty() || !with_comments.end.empty() ||
        with_comments.chosen != alone.chosen)
        finding("a comment after each line changes what the file holds", input);
    return 0;
}
