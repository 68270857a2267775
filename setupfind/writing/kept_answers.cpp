// The answers of a run that keeps its lines until the end: a plan's rows, the picture, or the
// setups as a setup file. Each walks the kept lines in the order kept, setup by setup where
// it draws or writes setups, and hands what it finds to the table, picture or entry writer.
#include "kept_answers.hpp"

#include <cstdio>
#include <cstdlib>

#include "cells.hpp"
#include "entry_writer.hpp"
#include "frame_comment.hpp"
#include "output.hpp"
#include "svg_writer.hpp"
#include "table_writer.hpp"

namespace {

// Storage for a picture of every kept line.
svg_miss misses[max_kept_lines];
int drawn[max_setups];

// Whether the picture marks kept line i in setup s: in the plan's setup that holds it best,
// or without a plan in every setup that holds it with the margin asked.
bool is_marked(const settings& run, const setup_table& t, const kept_lines& kept, const plan* p,
               int s, std::size_t i)
{
    if (!kept.lines[i].held)
        return false;
    if (p != nullptr)
        return kept.ranges[i].setup == s;
    return line_margin(t, s, kept.ranges[i]) >= run.margin_khz;
}

// What the picture's captions and legend are read from.
struct picture_text {
    const settings* run;
    const source_list* sources;
    const sky_shift* shift;
    char comment[frame_comment_max];
};

// The correction made for source k, as a caption of the picture.
const char* caption_of(void* context, int k)
{
    auto* c = static_cast<picture_text*>(context);
    return put_frame_comment(c->comment, *c->run, *c->sources, *c->shift, k) ? c->comment : nullptr;
}

// The name of listed source k for the picture's legend.
const char* source_for_legend(void* context, int k, std::size_t& len)
{
    const listed_source& s = static_cast<picture_text*>(context)->sources->at[k];
    len = s.name_len;
    return s.name;
}

}  // namespace

std::int64_t shown_frequency(const setup_table& t, const sky_shift& h, int s, std::int64_t low,
                             std::int64_t high, int k)
{
    const std::int64_t below = low - t.rf1[s];
    const std::int64_t above = t.rf2[s] - high;
    if (below != above)
        return below < above ? low : high;
    return h.at[k].low_first ? low : high;
}

void write_plan_rows(const settings& run, const setup_table& t, const source_list& sources,
                     const sky_shift& h, const kept_lines& kept, const plan& p, const int* order)
{
    for (std::size_t k = 0; k < p.held; ++k) {
        const auto i = static_cast<std::size_t>(order[k]);
        const kept_line& l = kept.lines[i];
        const plan_line& r = kept.ranges[i];
        start_answer(l.rest_khz, source_name(sources, l.source),
                     source_name_len(sources, l.source));
        write_row(r.setup, shown_frequency(t, h, r.setup, r.low, r.high, l.source),
                  line_margin(t, r.setup, r), kept_name(kept, l), l.name_len);
        end_answer();
    }
    if (run.tsv)
        return;
    char summary[160];
    const char* items = sources.n > 0 ? "(source, line) pair" : "line";
    const int n = std::snprintf(summary, sizeof summary, "plan: %d %s %zu of %zu %s%s", p.n,
                                p.n == 1 ? "setup holds" : "setups hold", p.held, kept.count, items,
                                kept.count == 1 ? "" : "s");
    if (p.held > 0) {
        char m[24];
        *put_mhz(m, p.margin) = '\0';
        std::snprintf(summary + n, sizeof summary - static_cast<std::size_t>(n),
                      "; smallest margin %s MHz", m);
    }
    write_comment(summary);
}

// Without a plan a line is marked in each setup that holds it, so the marks are counted first.
void write_picture(const settings& run, const setup_table& t, const source_list& sources,
                   const sky_shift& h, const kept_lines& kept, const plan* p)
{
    const std::size_t n = kept.count;
    std::size_t count = 0;
    for (int s = 0; s < t.n; ++s) {
        for (std::size_t i = 0; i < n; ++i)
            count += is_marked(run, t, kept, p, s, i) ? 1 : 0;
    }
    auto* marks = static_cast<svg_mark*>(std::malloc((count > 0 ? count : 1) * sizeof(svg_mark)));
    if (marks == nullptr)
        fail(program, "out of memory for the picture", status_trouble);
    const bool listed = sources.n > 0;
    picture_text text{&run, &sources, &h, {}};
    svg_picture pic{
        run.width,        p != nullptr,      drawn, 0, marks, 0, misses, 0, "", h.n, caption_of,
        listed ? h.n : 0, source_for_legend, &text};
    for (std::size_t i = 0; i < n; ++i) {
        const kept_line& l = kept.lines[i];
        if (!l.held)
            misses[pic.nmisses++] = {l.rest_khz, kept_name(kept, l), l.name_len,
                                     source_name(sources, l.source),
                                     source_name_len(sources, l.source)};
    }
    for (int s = 0; s < t.n; ++s) {
        const int first = pic.nmarks;
        for (std::size_t i = 0; i < n; ++i) {
            if (!is_marked(run, t, kept, p, s, i))
                continue;
            const kept_line& l = kept.lines[i];
            const plan_line& r = kept.ranges[i];
            const std::int64_t d = line_margin(t, s, r);
            marks[pic.nmarks++] = {s,
                                   static_cast<int>(i) + 1,
                                   l.rest_khz,
                                   shown_frequency(t, h, s, r.low, r.high, l.source),
                                   r.low,
                                   r.high,
                                   d,
                                   kept_name(kept, l),
                                   l.name_len,
                                   l.source,
                                   source_name(sources, l.source),
                                   source_name_len(sources, l.source)};
        }
        if (pic.nmarks > first)
            drawn[pic.nsetups++] = s;
    }
    char title[160];
    std::snprintf(title, sizeof title,
                  "%s%d setup%s for %zu of %zu %s%s; in parentheses, each line's %smargin in MHz",
                  p != nullptr ? "A plan: " : "", pic.nsetups, pic.nsetups == 1 ? "" : "s",
                  n - static_cast<std::size_t>(pic.nmisses), n,
                  listed ? "(source, line) pair" : "line", n == 1 ? "" : "s",
                  listed ? "source and " : "");
    pic.title = title;
    write_svg(t, pic);
    std::free(marks);
}

void write_entries(const settings& run, const setup_table& t, const source_list& sources,
                   const kept_lines& kept, const plan* p)
{
    const std::size_t n = kept.count;
    for (int s = 0; s < t.n; ++s) {
        bool begun = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!is_marked(run, t, kept, p, s, i))
                continue;
            if (!begun)
                begin_entry(t, s);
            begun = true;
            const kept_line& l = kept.lines[i];
            const plan_line& r = kept.ranges[i];
            write_entry_line({kept_name(kept, l), l.name_len, source_name(sources, l.source),
                              source_name_len(sources, l.source), l.rest_khz, r.low, r.high,
                              line_margin(t, s, r)});
        }
        if (begun)
            end_entry();
    }
    flush_entries();
}
