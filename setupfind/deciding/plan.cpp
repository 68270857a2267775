// The fewest setups that observe a whole line list, each line at every instant of its window.
//
// A setup is an interval of sky frequency and a line a point in it; with a margin each setup
// shrinks by the margin at both ends, and with a window a line becomes a short interval that a
// setup holds when it holds both its ends. Several sources give one line several such
// intervals, of different widths: one may lie inside another. In catalogue order both edges
// of the setups ascend, so the setups that hold a line are always a contiguous run of the
// catalogue: those whose rf1 is low enough for its low end and whose rf2 is high enough for
// its high end. Choosing the fewest setups is then choosing the fewest positions in the
// catalogue that stab every line's run, and the classic greedy is exact for that: of the
// lines not yet held, take the one whose run ends first, which is the one of lowest sky
// frequency, and the setup holding it that reaches highest. The lines a setup leaves are those
// whose high end lies beyond its reach, and the first of them in order of low end is found by
// a binary search over the highest high end of the lines up to each position.
//
// The setups that hold a line with margin at least M are such runs too, so for a threshold M
// the fewest setups holding every line with margin >= M, k(M), costs a look at each setup and
// a binary search for each setup it takes. k(M)
// grows with M (none when some line that the base margin lets a setup hold cannot be held so),
// so a binary search over M finds the largest M with k(M) = k(base margin): the largest
// smallest line margin that a plan of the fewest setups can have.
//
// Of the plans of that size that hold every line with that margin, the preferred one is found
// exactly by dynamic programming. A plan of the fewest setups is a chain of setups, each
// holding the lowest line that those before it leave (one that does not could be dropped), so
// the best plan from a setup on is the setup and the best, over the setups holding the lowest
// line it leaves, of the plans from them. A plan's score adds up over its setups: how many of
// them have each First IF offset, the nearest offset first. Of two plans of one size, the one
// with more setups at the first offset where they differ has the smaller sorted list of
// offsets, so comparing scores lexicographically compares the plans as they are preferred. Of
// equal scores the setup first in the catalogue wins at each link, and that gives the
// earliest positions: in a plan of the fewest setups, the one of them first in the catalogue
// holds the lowest line that they have left to hold. (Taking the setups in order of offset and
// position and keeping each one that still leaves a plan of the right size would not do:
// keeping a setup for its early position can force a far offset on a later setup.)
#include "plan.hpp"

#include <algorithm>
#include <cstring>

namespace {

// The lines in sorted order, and the highest high end of the lines that some setup holds with
// the base margin (the wanted ones), up to each sorted position.
struct line_order {
    const setup_table* t = nullptr;
    const plan_line* lines = nullptr;
    const int* order = nullptr;
    int n = 0;
    const std::int64_t* top = nullptr;
};

constexpr std::int64_t below_any = INT64_MIN;  // the top before the first wanted line
std::int64_t top_high[max_plan_lines];

// Sorts by low, then high, then input order: first into buckets of 1 MHz of low across the
// receiver band (one more below it and one above), then each bucket on its own, which for
// lines spread over the band is linear time.
constexpr std::int64_t bucket_khz = 1000;
constexpr int nbuckets = static_cast<int>((band_high - band_low) / bucket_khz) + 3;

int bucket(std::int64_t low)
{
    if (low < band_low)
        return 0;
    if (low > band_high)
        return nbuckets - 1;
    return static_cast<int>((low - band_low) / bucket_khz) + 1;
}

void sort_lines(const plan_line* lines, int n, int* order)
{
    static int start[nbuckets + 1];  // 66 kB: not on the stack
    std::fill(start, start + nbuckets + 1, 0);
    for (int i = 0; i < n; ++i)
        ++start[bucket(lines[i].low) + 1];
    for (int b = 0; b < nbuckets; ++b)
        start[b + 1] += start[b];
    for (int i = 0; i < n; ++i)
        order[start[bucket(lines[i].low)]++] = i;
    auto before = [lines](int a, int b) {
        if (lines[a].low != lines[b].low)
            return lines[a].low < lines[b].low;
        if (lines[a].high != lines[b].high)
            return lines[a].high < lines[b].high;
        return a < b;
    };
    for (int b = 0, from = 0; b < nbuckets; from = start[b++])
        std::sort(order + from, order + start[b], before);
}

bool holds(const setup_table& t, int s, const plan_line& l, std::int64_t m)
{
    return t.rf1[s] + m <= l.low && l.high <= t.rf2[s] - m;
}

// Marks the lines that some setup holds with margin m, setting their setup to 0 and the
// others' to -1, and fills in top_high. In sorted order the setups whose rf1 lets a line in
// grow, and a line is wanted if the highest rf2 among them lets it in too.
void find_wanted(line_order& w, plan_line* lines, std::int64_t m)
{
    const setup_table& t = *w.t;
    int s = 0;
    std::int64_t reach = below_any;
    std::int64_t top = below_any;
    for (int j = 0; j < w.n; ++j) {
        plan_line& l = lines[w.order[j]];
        for (; s < t.n && t.rf1[s] + m <= l.low; ++s)
            reach = std::max(reach, t.rf2[s] - m);
        l.setup = l.high <= reach ? 0 : -1;
        if (l.setup == 0)
            top = std::max(top, l.high);
        top_high[j] = top;
    }
    w.top = top_high;
}

// The sorted position of the first wanted line whose high end lies beyond khz (n if none).
int next_wanted(const line_order& w, std::int64_t khz)
{
    int lo = 0;
    int hi = w.n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (w.top[mid] <= khz)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

const plan_line& line_at(const line_order& w, int j) { return w.lines[w.order[j]]; }

// Where a plan that ends in setup s leaves the lines with margin m: the first wanted one
// beyond its reach (n if none).
int left_by(const line_order& w, int s, std::int64_t m) { return next_wanted(w, w.t->rf2[s] - m); }

// The fewest setups that hold every wanted line with margin m, by the greedy; -1 if none do.
int fewest_setups(const line_order& w, std::int64_t m)
{
    const setup_table& t = *w.t;
    int count = 0;
    for (int j = next_wanted(w, below_any); j < w.n; ++count) {
        int reach = -1;
        for (int s = 0; s < t.n; ++s) {
            if (holds(t, s, line_at(w, j), m) && (reach < 0 || t.rf2[s] > t.rf2[reach]))
                reach = s;
        }
        if (reach < 0)
            return -1;
        j = left_by(w, reach, m);
    }
    return count;
}

// The largest margin, from m up, with which k setups still hold every wanted line.
std::int64_t largest_margin(const line_order& w, std::int64_t m, int k)
{
    std::int64_t lo = m;
    std::int64_t hi = std::max(m, w.t->widest / 2);  // no line lies farther inside a setup
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo + 1) / 2;
        if (fewest_setups(w, mid) == k)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// A plan's score: its size, then per First IF offset rank how many of its setups have it.
// Larger counts are better.
struct score {
    int setups = 0;
    unsigned char count[max_setups];
};

constexpr int no_plan = max_setups + 1;

bool better(const score& a, const score& b, int len)
{
    if (a.setups != b.setups)
        return a.setups < b.setups;
    return std::memcmp(a.count, b.count, static_cast<std::size_t>(len)) > 0;
}

// Of the setups holding the line at sorted position j with margin m, the one whose plan from
// there on is best, the first in the catalogue of equals; -1 if none.
int best_holding(const line_order& w, std::int64_t m, const score* chain, int j)
{
    const setup_table& t = *w.t;
    int best = -1;
    for (int s = 0; s < t.n; ++s) {
        if (holds(t, s, line_at(w, j), m) && chain[s].setups < no_plan &&
            (best < 0 || better(chain[s], chain[best], t.n)))
            best = s;
    }
    return best;
}

// Each setup's rank among the distinct First IF offsets, nearest 0.
void offset_ranks(const setup_table& t, int* rank)
{
    for (int s = 0; s < t.n; ++s) {
        rank[s] = 0;
        for (int o = 0; o < t.n; ++o) {
            if (if1_offset(t, o) < if1_offset(t, s))
                ++rank[s];
        }
    }
}

// Puts into p the preferred plan among those holding every wanted line with margin m.
void choose_setups(const line_order& w, std::int64_t m, plan& p)
{
    const setup_table& t = *w.t;
    const int len = t.n;
    int rank[max_setups];
    offset_ranks(t, rank);
    // A setup's best continuation holds the first wanted line beyond its reach, and so reaches
    // farther: filling in the setups by reach, farthest first, finds each continuation ready.
    int by_reach[max_setups];
    for (int s = 0; s < t.n; ++s) {
        int i = s;
        for (; i > 0 && t.rf2[by_reach[i - 1]] < t.rf2[s]; --i)
            by_reach[i] = by_reach[i - 1];
        by_reach[i] = s;
    }
    score chain[max_setups];  // the best plan that starts with the setup
    int then[max_setups];     // and the setup after it in that plan, or -1
    for (int i = 0; i < t.n; ++i) {
        const int s = by_reach[i];
        score& c = chain[s];
        then[s] = -1;
        std::memset(c.count, 0, static_cast<std::size_t>(len));
        c.setups = 1;
        const int q = left_by(w, s, m);
        if (q < w.n) {
            then[s] = best_holding(w, m, chain, q);
            if (then[s] < 0) {
                c.setups = no_plan;
                continue;
            }
            c = chain[then[s]];
            ++c.setups;
        }
        ++c.count[rank[s]];
    }
    p.n = 0;
    const int first = next_wanted(w, below_any);
    for (int s = first < w.n ? best_holding(w, m, chain, first) : -1; s >= 0; s = then[s])
        p.setup[p.n++] = s;
    // In catalogue order; a plan has few setups. (std::sort on int would, with LLVM's libc++,
    // call into that library's compiled code, which setupfind does without.)
    for (int i = 1; i < p.n; ++i) {
        const int s = p.setup[i];
        int j = i;
        for (; j > 0 && p.setup[j - 1] > s; --j)
            p.setup[j] = p.setup[j - 1];
        p.setup[j] = s;
    }
}

// Sets each line's setup to the plan's setup that holds it best, or -1 for a line not wanted
// (as find_wanted marked them), and finds the plan's margin and how many lines it holds.
void assign_lines(const line_order& w, plan_line* lines, plan& p)
{
    const setup_table& t = *w.t;
    p.held = 0;
    p.margin = 0;
    int from = 0;  // the first plan setup that can reach the line
    for (int j = 0; j < w.n; ++j) {
        plan_line& l = lines[w.order[j]];
        const bool wanted = l.setup == 0;
        l.setup = -1;
        if (!wanted)
            continue;
        while (from < p.n && t.rf1[p.setup[from]] < l.low - t.widest)
            ++from;
        std::int64_t best = 0;
        for (int i = from; i < p.n && t.rf1[p.setup[i]] <= l.low; ++i) {
            const int s = p.setup[i];
            const std::int64_t d = line_margin(t, s, l);
            if (l.setup < 0 || goes_before(t, s, d, l.setup, best)) {
                l.setup = s;
                best = d;
            }
        }
        if (p.held == 0 || best < p.margin)
            p.margin = best;
        ++p.held;
    }
}

// Lists the held lines grouped by setup in catalogue order, then the misses, each group in
// input order.
void group_lines(const plan_line* lines, int n, const plan& p, int* order)
{
    int next[max_setups] = {};  // where the next line of each setup goes
    for (int j = 0; j < n; ++j) {
        if (lines[j].setup >= 0)
            ++next[lines[j].setup];
    }
    int at = 0;
    for (int i = 0; i < p.n; ++i) {
        const int count = next[p.setup[i]];
        next[p.setup[i]] = at;
        at += count;
    }
    for (int j = 0; j < n; ++j)
        order[lines[j].setup < 0 ? at++ : next[lines[j].setup]++] = j;
}

}  // namespace

void make_plan(const setup_table& t, std::int64_t margin, plan_line* lines, std::size_t n,
               int* order, plan& p)
{
    line_order w;
    w.t = &t;
    w.lines = lines;
    w.order = order;
    w.n = static_cast<int>(n);
    sort_lines(lines, w.n, order);
    find_wanted(w, lines, margin);
    const int k = fewest_setups(w, margin);
    choose_setups(w, largest_margin(w, margin, k), p);
    assign_lines(w, lines, p);
    group_lines(lines, w.n, p, order);
}
