// Answers each frequency of a run, an operand or a line of a list: its rows, a miss or a
// diagnostic that names it. A plan or a picture keeps the lines and answers them at the end.
#include "answer.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "entry_writer.hpp"
#include "frequency.hpp"
#include "kept_lines.hpp"
#include "output.hpp"
#include "plan.hpp"
#include "report.hpp"
#include "sky_shift.hpp"
#include "sources.hpp"
#include "svg_writer.hpp"
#include "table_writer.hpp"

namespace {

const settings* run = nullptr;
const setup_table* table = nullptr;
coverage found;

bool keeps_lines() { return run->plan || run->svg || run->entries; }
bool listed_sources() { return run->sources_file != nullptr; }

// The name of source k for a row or a miss, or nullptr without a list.
const char* source_name(int k) { return listed_sources() ? listed(k).name : nullptr; }
std::size_t source_name_len(int k) { return listed_sources() ? listed(k).name_len : 0; }

// The frequency a row in setup s shows for a line whose sky range for source k is
// low .. high: the one nearer the setup's edges, where the margin is smallest; of two as
// near, the earlier.
std::int64_t shown_frequency(int s, std::int64_t low, std::int64_t high, int k)
{
    const std::int64_t below = low - table->rf1[s];
    const std::int64_t above = table->rf2[s] - high;
    if (below != above)
        return below < above ? low : high;
    return low_comes_first(k) ? low : high;
}

void write_rows(const input_place& where, std::int64_t rest, const sky_range& sky, int k)
{
    start_answer(rest, source_name(k), source_name_len(k));
    for (int i = 0; i < found.hits; ++i) {
        const int s = found.hit[i];
        write_row(s, shown_frequency(s, sky.low, sky.high, k), found.distance[i], where.name,
                  where.name_len);
    }
    end_answer();
}

void keep_line_name(const input_place& where)
{
    if (!keep_name(where.name, where.name_len)) {
        flush_rows();
        fail(program, "out of memory for the names of the lines", status_trouble);
    }
}

void keep(const input_place& where, std::int64_t rest, std::int64_t low, std::int64_t high,
          bool held, int k)
{
    const kept_line l{rest, 0, 0, k, held};
    if (!keep_line(l, low, high)) {
        flush_rows();
        // The line's own number, and how many came before it from every list and operand.
        char line[shown_path_max + 32];
        put_line_place(line, sizeof line, where);
        char message[shown_path_max + 3 * quoted_max];
        std::snprintf(message, sizeof message,
                      "%s%s%s %zu of the run: --plan, --svg and --entries take at most %zu", line,
                      where.line > 0 ? ": " : "",
                      listed_sources() ? "(source, line) pair" : "frequency", max_kept_lines + 1,
                      max_kept_lines);
        fail(program, message, status_trouble);
    }
}

// A frequency of 10^9 MHz or more: outside the band, unless a velocity or redshift near the
// speed of light could bring it down into it, which is more than the arithmetic holds.
// A miss like any other, it counts among a plan's lines and a picture's misses, with no rest
// frequency in kHz (-1).
void answer_too_large(const input_place& where)
{
    if (too_large_may_reach_band())
        return bad_input(where, "frequency out of range");
    if (keeps_lines())
        keep_line_name(where);
    for (int k = 0; k < shift_count(); ++k) {
        const miss m{0, 0, 0, false, true, false, source_name(k), source_name_len(k)};
        report_miss(where, m, *table, found, run->margin_khz);
        if (keeps_lines())
            keep(where, -1, 0, 0, false, k);
    }
}

// Answers the line of frequency f for source k: its rows, or its miss; or keeps it.
void answer_for_source(const input_place& where, const frequency& f, int k, bool in_band_only)
{
    const sky_range sky = sky_of(f, k);
    if (in_band_only && !reaches_band(sky))
        return;
    const miss m{sky.low,
                 sky.high,
                 f.khz,
                 sky_shifted(),
                 !sky_shifted() && sky.low == 0,
                 sky.beyond,
                 source_name(k),
                 source_name_len(k)};
    bool held = false;
    if (reaches_band(sky)) {
        find_setups(*table, sky.low, sky.high, run->margin_khz, found);
        held = found.hits > 0;
    }
    if (!held)
        report_miss(where, m, *table, found, run->margin_khz);
    if (keeps_lines())
        keep(where, f.khz, sky.low, sky.high, held, k);
    else if (held)
        write_rows(where, f.khz, sky, k);
}

// Looks the frequency at text .. end up, with its name after it (a line), or nothing but
// blanks (an operand). cut says the line went on past end.
void look_up(input_place where, const char* text, const char* end, bool cut)
{
    frequency f;
    const char* rest = nullptr;
    const char* unit = nullptr;
    const char* unit_end = nullptr;
    const number_status status = read_frequency(text, end, f, rest, unit, unit_end);
    if (status == number_status::ok)
        rest = skip_blanks(rest, end);
    if (cut && (status != number_status::ok || rest == end))
        return bad_input(where, "line too long");  // no whole frequency in what is kept
    switch (status) {
    case number_status::ok:
        break;
    case number_status::bad_syntax:
        return bad_input(where, "not a frequency");
    case number_status::unknown_unit: {
        char quoted[quoted_max];
        quote(quoted, unit, static_cast<std::size_t>(unit_end - unit));
        char why[quoted_max + 16];
        std::snprintf(why, sizeof why, "unknown unit %s", quoted);
        return bad_input(where, why);
    }
    case number_status::too_large:
        if (where.line == 0 && skip_blanks(rest, end) != end)
            return bad_input(where, "not a frequency");
        where.len = static_cast<std::size_t>(rest - text);  // the miss quotes the number alone
        where.text = text;
        where.name = skip_blanks(rest, end);
        where.name_len = utf8_cut(where.name, static_cast<std::size_t>(end - where.name), name_max);
        return answer_too_large(where);
    }
    if (where.line == 0 && rest != end)
        return bad_input(where, "not a frequency");
    if (f.zero)
        return bad_input(where, "not a positive frequency");
    where.name = rest;
    where.name_len = utf8_cut(rest, static_cast<std::size_t>(end - rest), name_max);
    answer_frequency(where, f, false);
}

}  // namespace

void answer_frequency(const input_place& where, const frequency& f, bool in_band_only)
{
    if (keeps_lines())
        keep_line_name(where);
    for (int k = 0; k < shift_count(); ++k)
        answer_for_source(where, f, k, in_band_only);
}

namespace {

// Storage for a plan of every kept line.
int order[max_kept_lines];
svg_miss misses[max_kept_lines];
int drawn[max_setups];

void write_plan_rows(const plan& p)
{
    for (std::size_t k = 0; k < p.held; ++k) {
        const auto i = static_cast<std::size_t>(order[k]);
        const kept_line& l = kept(i);
        const plan_line& r = kept_ranges()[i];
        start_answer(l.rest_khz, source_name(l.source), source_name_len(l.source));
        write_row(r.setup, shown_frequency(r.setup, r.low, r.high, l.source),
                  line_margin(*table, r.setup, r), kept_name(l), l.name_len);
        end_answer();
    }
    if (run->tsv)
        return;
    char summary[160];
    const char* items = listed_sources() ? "(source, line) pair" : "line";
    const int n = std::snprintf(summary, sizeof summary, "plan: %d %s %zu of %zu %s%s", p.n,
                                p.n == 1 ? "setup holds" : "setups hold", p.held, kept_count(),
                                items, kept_count() == 1 ? "" : "s");
    if (p.held > 0) {
        char m[24];
        *put_mhz(m, p.margin) = '\0';
        std::snprintf(summary + n, sizeof summary - static_cast<std::size_t>(n),
                      "; smallest margin %s MHz", m);
    }
    write_comment(summary);
}

// Whether the picture marks kept line i in setup s: in the plan's setup that holds it best,
// or without a plan in every setup that holds it with the margin asked.
bool is_marked(const plan* p, int s, std::size_t i)
{
    if (!kept(i).held)
        return false;
    if (p != nullptr)
        return kept_ranges()[i].setup == s;
    return line_margin(*table, s, kept_ranges()[i]) >= run->margin_khz;
}

// The name of listed source k for the picture's legend.
const char* source_for_legend(int k, std::size_t& len)
{
    len = listed(k).name_len;
    return listed(k).name;
}

// The picture: each setup of the plan with the lines it holds best, or without a plan every
// setup that holds a line with every line it holds. Without a plan a line is marked in each
// setup that holds it, so the marks are counted first.
void write_picture(const plan* p)
{
    const std::size_t n = kept_count();
    std::size_t count = 0;
    for (int s = 0; s < table->n; ++s) {
        for (std::size_t i = 0; i < n; ++i)
            count += is_marked(p, s, i) ? 1 : 0;
    }
    auto* marks = static_cast<svg_mark*>(std::malloc((count > 0 ? count : 1) * sizeof(svg_mark)));
    if (marks == nullptr)
        fail(program, "out of memory for the picture", status_trouble);
    svg_picture pic{run->width,
                    p != nullptr,
                    drawn,
                    0,
                    marks,
                    0,
                    misses,
                    0,
                    "",
                    shift_count(),
                    frame_comment,
                    listed_sources() ? shift_count() : 0,
                    source_for_legend};
    for (std::size_t i = 0; i < n; ++i) {
        const kept_line& l = kept(i);
        if (!l.held)
            misses[pic.nmisses++] = {l.rest_khz, kept_name(l), l.name_len, source_name(l.source),
                                     source_name_len(l.source)};
    }
    for (int s = 0; s < table->n; ++s) {
        const int first = pic.nmarks;
        for (std::size_t i = 0; i < n; ++i) {
            if (!is_marked(p, s, i))
                continue;
            const kept_line& l = kept(i);
            const plan_line& r = kept_ranges()[i];
            const std::int64_t d = line_margin(*table, s, r);
            marks[pic.nmarks++] = {s,
                                   static_cast<int>(i) + 1,
                                   shown_frequency(s, r.low, r.high, l.source),
                                   r.low,
                                   r.high,
                                   d,
                                   kept_name(l),
                                   l.name_len,
                                   l.source,
                                   source_name(l.source),
                                   source_name_len(l.source)};
        }
        if (pic.nmarks > first)
            drawn[pic.nsetups++] = s;
    }
    char title[160];
    std::snprintf(title, sizeof title,
                  "%s%d setup%s for %zu of %zu %s%s; in parentheses, each line's %smargin in MHz",
                  p != nullptr ? "A plan: " : "", pic.nsetups, pic.nsetups == 1 ? "" : "s",
                  n - static_cast<std::size_t>(pic.nmisses), n,
                  listed_sources() ? "(source, line) pair" : "line", n == 1 ? "" : "s",
                  listed_sources() ? "source and " : "");
    pic.title = title;
    write_svg(*table, pic);
    std::free(marks);
}

// The setup file: each setup with a line marked as the picture marks it, with those lines.
void write_entries(const plan* p)
{
    const std::size_t n = kept_count();
    for (int s = 0; s < table->n; ++s) {
        bool begun = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!is_marked(p, s, i))
                continue;
            if (!begun)
                begin_entry(*table, s);
            begun = true;
            const kept_line& l = kept(i);
            const plan_line& r = kept_ranges()[i];
            write_entry_line({kept_name(l), l.name_len, source_name(l.source),
                              source_name_len(l.source), l.rest_khz, r.low, r.high,
                              line_margin(*table, s, r)});
        }
        if (begun)
            end_entry();
    }
    flush_entries();
}

}  // namespace

void begin_answers(const settings& s, const setup_table& t)
{
    run = &s;
    table = &t;
}

void answer_operand(const char* text, std::size_t n)
{
    const char* end = text + n;
    look_up(input_place{0, text, n, nullptr, 0, nullptr}, skip_blanks(text, end), end, false);
}

void answer_list_line(const input_place& where, bool cut)
{
    const char* end = where.text + where.len;
    look_up(where, skip_blanks(where.text, end), end, cut);
}

void finish_answers()
{
    if (!keeps_lines())
        return;
    plan p;
    if (run->plan)
        make_plan(*table, run->margin_khz, kept_ranges(), kept_count(), order, p);
    if (run->svg)
        write_picture(run->plan ? &p : nullptr);
    else if (run->entries)
        write_entries(run->plan ? &p : nullptr);
    else
        write_plan_rows(p);
}
