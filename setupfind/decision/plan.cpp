// The fewest setups that observe a whole line list, each line at every instant of its window.
//
// A setup is an interval of sky frequency and a line a point in it; with a margin each setup
// shrinks by the margin at both ends, and with a window a line becomes a short interval that a
// setup holds when it holds both its ends. In ascending order of low the lines are also in
// ascending order of high, so the lines that a setup holds are always a contiguous run of the
// sorted lines, found by two binary searches. That makes the classic greedy exact for the
// count: for the lowest line not yet held, take the setup that holds it and reaches highest,
// and go on from the first line beyond its reach.
//
// The lines a setup holds with margin at least M are a run too, so for a threshold M the
// fewest setups holding every line with margin >= M, k(M), costs O(setups * log lines). k(M)
// grows with M (none when some line that the base margin lets a setup hold cannot be held so),
// so a binary search over M finds the largest M with k(M) = k(base margin): the largest
// smallest line margin that a plan of the fewest setups can have.
//
// Of the plans of that size that hold every line with that margin, the preferred one is found
// exactly by dynamic programming over the runs. A plan is a chain of setups, each holding the
// lowest line that those before it leave, so the best plan from a line on is the best, over the
// setups holding that line, of the setup and the best plan from beyond its reach. A plan's
// score adds up over its setups: how many of them have each First IF offset, the nearest offset
// first. Of two plans of one size, the one with more setups at the first offset where they
// differ has the smaller sorted list of offsets, so comparing scores lexicographically compares
// the plans as they are preferred. Of equal scores the setup first in the catalogue wins at
// each link, and that gives the earliest positions: in a plan of the fewest setups, the one of
// them first in the catalogue holds the lowest line that they have left to hold. (Taking the
// setups in order of offset and position and keeping each one that still leaves a plan of the
// right size would not do: keeping a setup for its early position can force a far offset on a
// later setup.)
#include "plan.hpp"

#include <algorithm>
#include <cstring>

namespace {

// A run of lines by their positions in the sorted order: first to end - 1.
struct run {
    int first = 0;
    int end = 0;
};

// The lines in sorted order, and those of them that some setup holds with the base margin.
struct line_order {
    const setup_table* t = nullptr;
    const plan_line* lines = nullptr;
    const int* order = nullptr;
    int n = 0;
    run wanted[max_setups];  // disjoint and ascending
    int nwanted = 0;
};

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

// The first sorted position whose line has low >= khz (n if none).
int first_low_from(const line_order& w, std::int64_t khz)
{
    int lo = 0;
    int hi = w.n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (w.lines[w.order[mid]].low < khz)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The first sorted position whose line has high > khz (n if none).
int first_high_beyond(const line_order& w, std::int64_t khz)
{
    int lo = 0;
    int hi = w.n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (w.lines[w.order[mid]].high <= khz)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The run of lines that each setup holds with margin m.
void find_runs(const line_order& w, std::int64_t m, run* r)
{
    for (int s = 0; s < w.t->n; ++s) {
        r[s].first = first_low_from(w, w.t->rf1[s] + m);
        r[s].end = first_high_beyond(w, w.t->rf2[s] - m);
    }
}

// The lines that some setup holds with margin m, merged into disjoint runs. In catalogue
// order rf1 ascends, and so do the runs' first lines.
void find_wanted(line_order& w, std::int64_t m)
{
    run r[max_setups];
    find_runs(w, m, r);
    w.nwanted = 0;
    for (int s = 0; s < w.t->n; ++s) {
        if (r[s].first >= r[s].end)
            continue;
        if (w.nwanted > 0 && r[s].first <= w.wanted[w.nwanted - 1].end) {
            run& last = w.wanted[w.nwanted - 1];
            last.end = std::max(last.end, r[s].end);
        } else {
            w.wanted[w.nwanted++] = r[s];
        }
    }
}

// The first wanted line at sorted position p or later (n if none).
int next_wanted(const line_order& w, int p)
{
    for (int i = 0; i < w.nwanted; ++i) {
        if (p < w.wanted[i].end)
            return std::max(p, w.wanted[i].first);
    }
    return w.n;
}

bool holds(const run& r, int p) { return r.first <= p && p < r.end; }

// The fewest setups with runs r that hold every wanted line, by the greedy; -1 if none do.
int fewest_setups(const line_order& w, const run* r)
{
    int count = 0;
    for (int p = next_wanted(w, 0); p < w.n; ++count) {
        int reach = -1;
        for (int s = 0; s < w.t->n; ++s) {
            if (holds(r[s], p) && r[s].end > reach)
                reach = r[s].end;
        }
        if (reach < 0)
            return -1;
        p = next_wanted(w, reach);
    }
    return count;
}

// The largest margin, from m up, with which k setups still hold every wanted line.
std::int64_t largest_margin(const line_order& w, std::int64_t m, int k)
{
    std::int64_t lo = m;
    std::int64_t hi = std::max(m, w.t->widest / 2);  // no line lies farther inside a setup
    run r[max_setups];
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo + 1) / 2;
        find_runs(w, mid, r);
        if (fewest_setups(w, r) == k)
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

// Of the setups holding the line at sorted position p, the one whose plan from there on is
// best, the first in the catalogue of equals; -1 if none.
int best_holding(const line_order& w, const run* r, const score* chain, int p)
{
    const int len = w.t->n;
    int best = -1;
    for (int s = 0; s < w.t->n; ++s) {
        if (holds(r[s], p) && chain[s].setups < no_plan &&
            (best < 0 || better(chain[s], chain[best], len)))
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

// Puts into p the preferred plan among those holding every wanted line with runs r.
void choose_setups(const line_order& w, const run* r, plan& p)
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
        for (; i > 0 && r[by_reach[i - 1]].end < r[s].end; --i)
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
        const int q = next_wanted(w, r[s].end);
        if (q < w.n) {
            then[s] = best_holding(w, r, chain, q);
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
    for (int s = best_holding(w, r, chain, next_wanted(w, 0)); s >= 0; s = then[s])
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

// Sets each line's setup to the plan's setup that holds it best, or -1 for a line not wanted,
// and finds the plan's margin and how many lines it holds.
void assign_lines(const line_order& w, plan_line* lines, plan& p)
{
    const setup_table& t = *w.t;
    p.held = 0;
    p.margin = 0;
    int from = 0;  // the first plan setup that can reach the line
    int in = 0;    // the wanted run the line may be in
    for (int j = 0; j < w.n; ++j) {
        plan_line& l = lines[w.order[j]];
        l.setup = -1;
        while (in < w.nwanted && w.wanted[in].end <= j)
            ++in;
        if (in == w.nwanted || j < w.wanted[in].first)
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

std::int64_t line_margin(const setup_table& t, int s, const plan_line& l)
{
    return std::min(l.low - t.rf1[s], t.rf2[s] - l.high);
}

void make_plan(const setup_table& t, std::int64_t margin, plan_line* lines, std::size_t n,
               int* order, plan& p)
{
    line_order w;
    w.t = &t;
    w.lines = lines;
    w.order = order;
    w.n = static_cast<int>(n);
    sort_lines(lines, w.n, order);
    find_wanted(w, margin);
    run r[max_setups];
    find_runs(w, margin, r);
    const int k = fewest_setups(w, r);
    find_runs(w, largest_margin(w, margin, k), r);
    choose_setups(w, r, p);
    assign_lines(w, lines, p);
    group_lines(lines, w.n, p, order);
}
