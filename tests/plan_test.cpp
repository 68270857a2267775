// The planner on the real catalogue: fewest setups, largest smallest margin, ties, windows,
// misses, and the order it hands back, against a search over every small set of setups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "lookup.hpp"
#include "plan.hpp"

namespace {

const setup_table& table()
{
    static const setup_table t = [] {
        setup_table s;
        load_setups(s);
        return s;
    }();
    return t;
}

struct planned {
    plan p;
    std::vector<plan_line> lines;
    std::vector<int> order;
};

planned make(const std::vector<plan_line>& lines, std::int64_t margin)
{
    planned r{plan{}, lines, std::vector<int>(lines.size())};
    make_plan(table(), margin, r.lines.data(), r.lines.size(), r.order.data(), r.p);
    return r;
}

std::vector<std::string> names(const plan& p)
{
    std::vector<std::string> v;
    v.reserve(static_cast<std::size_t>(p.n));
    for (int i = 0; i < p.n; ++i)
        v.emplace_back(table().name[p.setup[i]]);
    return v;
}

plan_line at(std::int64_t khz) { return {khz, khz, -1}; }

TEST(plan, takes_the_fewest_setups_with_the_largest_smallest_margin)
{
    struct plan_case {
        const char* what;
        std::vector<plan_line> lines;
        std::int64_t margin;
        std::vector<std::string> setups;
        std::int64_t smallest;
        std::size_t held;
    };
    const plan_case cases[] = {
        // o3mm_be, the lowest-reaching setup holding 80100, leaves 80300 to a second one.
        {"one setup reaching both", {at(80300000), at(80100000)}, 0, {"o3mm_bf"}, 88000, 2},
        // o3mm_aj's First IF starts nearer 14200 MHz, but o3mm_bf holds 80400 deeper.
        {"the deeper setup", {at(80400000)}, 0, {"o3mm_bf"}, 124000, 1},
        // o3mm_ek and o3mm_fg have the same edges; o3mm_fg's First IF starts at 13912 MHz.
        {"the First IF nearer 14200 MHz", {at(86846960)}, 0, {"o3mm_fg"}, 177040, 1},
        // o3mm_ai holds 80100 and 80200 but not 80330, where the window ends.
        {"a window", {at(80100000), {80200000, 80330000, -1}}, 0, {"o3mm_bf"}, 88000, 2},
        // Each end of 80100-80700 lies in some setup, but the whole window in none.
        {"a window wider than any setup", {{80100000, 80700000, -1}}, 0, {}, 0, 0},
        {"a margin that only some setups leave", {at(80100000)}, 150000, {"o3mm_ai"}, 224000, 1},
        {"lines in the gaps and outside the band",
         {at(79705000), at(96100000), at(99000000), at(1000)},
         0,
         {},
         0,
         0},
        {"a margin no setup leaves", {at(80100000)}, 256001, {}, 0, 0},
        {"no lines", {}, 0, {}, 0, 0},
    };
    for (const plan_case& c : cases) {
        SCOPED_TRACE(c.what);
        const planned r = make(c.lines, c.margin);
        EXPECT_EQ(names(r.p), c.setups);
        EXPECT_EQ(r.p.margin, c.smallest);
        EXPECT_EQ(r.p.held, c.held);
    }
}

TEST(plan, groups_lines_by_setup_in_catalogue_order_then_lists_the_misses)
{
    // 80500 lies only in o3mm_bf and o3mm_aj, and 80900 in neither: o3mm_bf and then, of the
    // setups holding 80900 at least 24 MHz inside, the one whose First IF starts at 14112 MHz.
    const planned r = make({at(80900000), at(99000000), at(80100000), at(80500000), at(79705000),
                            at(80100000), at(96100000)},
                           0);
    ASSERT_EQ(names(r.p), (std::vector<std::string>{"o3mm_bf", "o3mm_bh"}));
    const int bf = r.p.setup[0];
    const int bh = r.p.setup[1];
    std::vector<int> setup_of;
    setup_of.reserve(r.lines.size());
    for (const plan_line& l : r.lines)
        setup_of.push_back(l.setup);
    EXPECT_EQ(setup_of, (std::vector<int>{bh, -1, bf, bf, -1, bf, -1}));
    EXPECT_EQ(r.order, (std::vector<int>{2, 3, 5, 0, 1, 4, 6}));
    EXPECT_EQ(r.p.margin, 24000);
    EXPECT_EQ(r.p.held, 4U);
}

TEST(plan, takes_the_setup_first_in_the_catalogue_of_two_alike)
{
    // o3mm_ak and o3mm_bg print the same edges; with the same First IF too, nothing but the
    // catalogue tells them apart.
    setup_table t = table();
    const int ak = 4;
    const int bg = 5;
    ASSERT_EQ(std::string(t.name[ak]) + t.name[bg], "o3mm_ako3mm_bg");
    t.if1low[bg] = t.if1low[ak];
    plan_line lines[] = {at(80768000)};
    int order[1];
    plan p;
    make_plan(t, 0, lines, 1, order, p);
    EXPECT_EQ(std::vector<int>(p.setup, p.setup + p.n), std::vector<int>{ak});
    EXPECT_EQ(lines[0].setup, ak);
}

// What the planner should give, by trying every set of up to three setups.
struct best_plan {
    bool found = false;  // some set of up to three setups holds every line that can be held
    std::vector<int> setups;
    std::int64_t smallest = 0;
    std::vector<int> setup_of;
};

std::int64_t margin_in(int s, const plan_line& l)
{
    return std::min(l.low - table().rf1[s], table().rf2[s] - l.high);
}

std::int64_t offset(int s) { return std::llabs(table().if1low[s] - 14200000); }

// Whether setup a holds a line better than setup b: deeper, then by First IF, then first.
bool deeper(int a, std::int64_t da, int b, std::int64_t db)
{
    if (da != db)
        return da > db;
    if (offset(a) != offset(b))
        return offset(a) < offset(b);
    return a < b;
}

std::vector<std::int64_t> sorted_offsets(const std::vector<int>& setups)
{
    std::vector<std::int64_t> v;
    v.reserve(setups.size());
    for (const int s : setups)
        v.push_back(offset(s));
    std::sort(v.begin(), v.end());
    return v;
}

best_plan search(const std::vector<plan_line>& lines, std::int64_t margin)
{
    const int n = table().n;
    std::vector<bool> wanted(lines.size(), false);
    std::vector<int> useful;  // the setups holding some line; no smallest plan has others
    for (int s = 0; s < n; ++s) {
        bool holds_one = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (margin_in(s, lines[i]) >= margin) {
                wanted[i] = true;
                holds_one = true;
            }
        }
        if (holds_one)
            useful.push_back(s);
    }
    // The smallest margin of the lines that setups hold, or -1 if one of them is left out.
    auto smallest_margin = [&](const std::vector<int>& setups) {
        std::int64_t smallest = INT64_MAX;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!wanted[i])
                continue;
            std::int64_t d = -1;
            for (const int s : setups)
                d = std::max(d, margin_in(s, lines[i]));
            if (d < margin)
                return std::int64_t{-1};
            smallest = std::min(smallest, d);
        }
        return smallest;
    };
    best_plan b;
    const std::size_t u = useful.size();
    auto consider = [&](const std::vector<int>& setups) {
        const std::int64_t d = smallest_margin(setups);
        if (d < 0)
            return;
        if (b.found && d < b.smallest)
            return;
        if (b.found && d == b.smallest) {
            const auto ours = sorted_offsets(setups);
            const auto theirs = sorted_offsets(b.setups);
            if (ours > theirs || (ours == theirs && setups >= b.setups))
                return;
        }
        b = {true, setups, d, {}};
    };
    // In order of size, every set of each size before the next size.
    consider({});
    const bool one = !b.found;
    for (std::size_t i = 0; i < u && one; ++i)
        consider({useful[i]});
    const bool two = !b.found;
    for (std::size_t i = 0; i < u && two; ++i) {
        for (std::size_t j = i + 1; j < u; ++j)
            consider({useful[i], useful[j]});
    }
    const bool three = !b.found;
    for (std::size_t i = 0; i < u && three; ++i) {
        for (std::size_t j = i + 1; j < u; ++j) {
            for (std::size_t k = j + 1; k < u; ++k)
                consider({useful[i], useful[j], useful[k]});
        }
    }
    if (!b.found)
        return b;
    if (b.setups.empty())
        b.smallest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int best = -1;
        for (const int s : b.setups) {
            if (wanted[i] &&
                (best < 0 || deeper(s, margin_in(s, lines[i]), best, margin_in(best, lines[i]))))
                best = s;
        }
        b.setup_of.push_back(best);
    }
    return b;
}

// Small random lists around one place of the band: lines at the margin from a setup's edge,
// lines as deep in one setup as in the next, repeated lines, lines anywhere; all of a list
// either at one instant or with the same window, or with several sources each line with a
// window of its own, which may lie inside another's.
std::vector<plan_line> random_lines(std::mt19937_64& random, std::int64_t margin,
                                    bool sources = false)
{
    auto uniform = [&](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(random);
    };
    const setup_table& t = table();
    const std::int64_t from = uniform(79500000, 96300000);
    const std::int64_t span = uniform(0, 900000);
    const bool window = uniform(0, 1) == 1;
    const std::int64_t common_before = window ? uniform(0, 60000) : 0;
    const std::int64_t common_after = window ? uniform(0, 60000) : 0;
    int near = 0;  // a setup near from, and the next few
    while (near < t.n - 5 && t.rf2[near] < from)
        ++near;
    std::vector<plan_line> lines(static_cast<std::size_t>(uniform(0, 8)));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int64_t before = sources ? uniform(0, 60000) : common_before;
        const std::int64_t after = sources ? uniform(0, 60000) : common_after;
        const int s = near + static_cast<int>(uniform(0, 2));
        const int next = s + static_cast<int>(uniform(1, 2));
        std::int64_t rest = from + uniform(0, span);
        switch (uniform(0, 6)) {
        case 0:
            rest = t.rf1[s] + margin + before + uniform(-1, 1);
            break;
        case 1:
            rest = t.rf2[s] - margin - after + uniform(-1, 1);
            break;
        case 2:
            rest = (t.rf1[next] + t.rf2[s] + before - after) / 2;
            break;
        case 3:
            if (i > 0)
                rest = lines[i - 1].low + before;
            break;
        case 4:  // the same line for another source, with a wider or narrower window
            if (i > 0)
                rest = (lines[i - 1].low + lines[i - 1].high) / 2 + uniform(-2, 2);
            break;
        default:
            break;
        }
        lines[i] = {rest - before, rest + after, -1};
    }
    std::shuffle(lines.begin(), lines.end(), random);
    return lines;
}

TEST(plan, agrees_with_a_search_over_every_set_of_up_to_three_setups)
{
    std::mt19937_64 random(20240611);
    const std::int64_t margins[] = {0, 1000, 37000, 100000, 250000};
    int searched = 0;
    for (int round = 0; round < 6000; ++round) {
        SCOPED_TRACE(round < 3000 ? "one source" : "several sources");
        const std::int64_t margin = margins[round % 5];
        const std::vector<plan_line> lines = random_lines(random, margin, round >= 3000);
        const best_plan want = search(lines, margin);
        if (!want.found)
            continue;
        ++searched;
        const planned r = make(lines, margin);
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_EQ(std::vector<int>(r.p.setup, r.p.setup + r.p.n), want.setups);
        ASSERT_EQ(r.p.margin, want.smallest);
        std::vector<int> setup_of;
        setup_of.reserve(r.lines.size());
        for (const plan_line& l : r.lines)
            setup_of.push_back(l.setup);
        ASSERT_EQ(setup_of, want.setup_of);
        // Grouped by setup in catalogue order, the misses last, input order within a group.
        std::vector<int> order(lines.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return static_cast<unsigned>(setup_of[static_cast<std::size_t>(a)]) <
                   static_cast<unsigned>(setup_of[static_cast<std::size_t>(b)]);
        });
        ASSERT_EQ(r.order, order);
        ASSERT_EQ(r.p.held, static_cast<std::size_t>(std::count_if(setup_of.begin(), setup_of.end(),
                                                                   [](int s) { return s >= 0; })));
    }
    EXPECT_GT(searched, 4000);
}

}  // namespace
