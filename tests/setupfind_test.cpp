// setupfind against the catalogue text that setupgen writes: coverage, order, misses and input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.hpp"

namespace {

// An entry of the catalogue as setupgen prints it; frequencies in kHz.
struct setup {
    std::string name;
    long rf1 = 0;
    long rf2 = 0;
    long lo1 = 0;
    long if1low = 0;
};

std::vector<setup> read_catalogue()
{
    const run_result r = run_program(SETUPGEN_PATH, "");
    std::istringstream in(r.out);
    std::vector<setup> all;
    std::string line;
    char name[16];
    long a = 0;
    long b = 0;
    while (std::getline(in, line)) {
        if (std::sscanf(line.c_str(), "Name = %15s", name) == 1)
            all.push_back(setup{name});
        else if (std::sscanf(line.c_str(), "  rf1 = %ld.", &a) == 1)
            all.back().rf1 = a * 1000;
        else if (std::sscanf(line.c_str(), "  rf2 = %ld.", &a) == 1)
            all.back().rf2 = a * 1000;
        else if (std::sscanf(line.c_str(), "  pol = RCP, LCP lo1 = %ld.", &a) == 1)
            all.back().lo1 = a * 1000;
        else if (std::sscanf(line.c_str(), "  ! First IF = %ld. to %ld.", &a, &b) == 2)
            all.back().if1low = a * 1000;
    }
    return all;
}

const std::vector<setup>& catalogue()
{
    static const std::vector<setup> all = read_catalogue();
    return all;
}

// kHz as MHz with at most three decimals and no trailing zeros.
std::string mhz(long khz)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(khz) / 1000);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

// How far a setup's First IF starts from 14200 MHz: of two equal margins, the nearer goes first.
long if1_offset(const setup& s) { return std::labs(s.if1low - 14200000); }

const char header[] = "frequency\tsetup\trf1\trf2\tlo1\tif\tfirst_if\tmargin\tline\n";

// What the catalogue text says of frequency khz with margin kHz: the TSV rows, or the miss.
struct expected {
    std::string rows;
    std::string miss;  // the diagnostic after "setupfind: "
};

expected expect(long khz, long margin, const std::string& line_name)
{
    struct hit {
        const setup* s;
        long d;
    };
    std::vector<hit> hits;
    const setup* nearest = nullptr;
    long nearest_away = 0;
    const setup* best = nullptr;
    long best_d = -1;
    for (const setup& s : catalogue()) {
        if (khz < s.rf1 || khz > s.rf2) {
            const long away = khz < s.rf1 ? s.rf1 - khz : khz - s.rf2;
            if (nearest == nullptr || away < nearest_away) {
                nearest = &s;
                nearest_away = away;
            }
            continue;
        }
        const long d = std::min(khz - s.rf1, s.rf2 - khz);
        if (d > best_d || (d == best_d && if1_offset(s) < if1_offset(*best))) {
            best = &s;
            best_d = d;
        }
        if (d >= margin)
            hits.push_back({&s, d});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const hit& a, const hit& b) {
        return a.d != b.d ? a.d > b.d : if1_offset(*a.s) < if1_offset(*b.s);
    });
    expected e;
    const std::string f = mhz(khz) + " MHz: ";
    if (khz < 79700000 || khz > 96200000)
        e.miss = f + "outside the receiver band 79700-96200 MHz";
    else if (best == nullptr)
        e.miss = f + "no setup covers it; nearest is " + nearest->name + " (" + mhz(nearest->rf1) +
                 "-" + mhz(nearest->rf2) + " MHz), " + mhz(nearest_away) + " MHz away";
    else if (hits.empty())
        e.miss = f + "no setup with a " + mhz(margin) + " MHz margin; best is " + best->name +
                 ", margin " + mhz(best_d) + " MHz";
    if (!e.miss.empty())
        e.miss = "setupfind: " + e.miss + "\n";
    for (const hit& h : hits)
        e.rows += mhz(khz) + "\t" + h.s->name + "\t" + mhz(h.s->rf1) + "\t" + mhz(h.s->rf2) + "\t" +
                  mhz(h.s->lo1) + "\t" + mhz(khz - h.s->lo1) + "\t" +
                  mhz(khz - h.s->rf1 + h.s->if1low) + "\t" + mhz(h.d) + "\t" + line_name + "\n";
    return e;
}

// The frequencies that matter: every printed edge and 1 MHz either side of it, the two
// uncovered stretches and their ends, and the band's edges and beyond.
std::vector<long> frequencies_that_matter()
{
    std::vector<long> f = {79699999, 79700000, 79705000, 79711999, 96024001, 96100000,
                           96200000, 96200001, 99000000, 1000,     80700000};
    for (const setup& s : catalogue()) {
        for (const long edge : {s.rf1, s.rf2}) {
            f.push_back(edge - 1000);
            f.push_back(edge);
            f.push_back(edge + 1000);
        }
    }
    return f;
}

// Runs setupfind --tsv on frequencies given as a line list, each named by its position.
void check_line_list(const std::vector<long>& khz, long margin)
{
    std::string input;
    expected all{header, ""};
    for (std::size_t i = 0; i < khz.size(); ++i) {
        const std::string name = std::string("n").append(std::to_string(i));
        input.append(mhz(khz[i])).append(" ").append(name).append("\n");
        const expected e = expect(khz[i], margin, name);
        all.rows += e.rows;
        all.miss += e.miss;
    }
    const run_result r =
        run_program(SETUPFIND_PATH, input, stdout_to::capture, {"--tsv", "-m", mhz(margin)});
    EXPECT_EQ(r.out, all.rows);
    EXPECT_EQ(r.err, all.miss);
    EXPECT_EQ(r.status, all.miss.empty() ? 0 : 1);
}

TEST(setupfind, finds_what_the_catalogue_text_says_at_every_edge_and_gap)
{
    ASSERT_EQ(catalogue().size(), 96U);
    check_line_list(frequencies_that_matter(), 0);
}

TEST(setupfind, keeps_a_setup_exactly_at_the_margin_asked)
{
    // 86243 MHz lies 231 MHz inside o3mm_ff and 81 MHz inside o3mm_ei; 80768 MHz lies 256 MHz
    // inside both o3mm_ak and o3mm_bg, so a miss there names o3mm_bg, whose First IF starts
    // nearer 14200 MHz, as the best.
    for (const long margin : {0L, 81000L, 81001L, 230999L, 231000L, 231001L, 256000L, 256001L}) {
        SCOPED_TRACE(margin);
        check_line_list({86243000, 79712000, 88000000, 80768000}, margin);
    }
}

TEST(setupfind, puts_the_first_if_nearer_14200_first_among_equal_margins)
{
    // o3mm_ak and o3mm_bg print the same edges, First IFs from 15112 and 13912 MHz; o3mm_ek
    // and o3mm_fg too, from 15112 and 13912 MHz, and o3mm_ek comes first in the catalogue.
    struct tie {
        const char* mhz;
        const char* first;
        const char* second;
    };
    const tie ties[] = {{"80768", "\to3mm_bg\t80512\t81024\t", "\to3mm_ak\t80512\t81024\t"},
                        {"86846.96", "\to3mm_fg\t", "\to3mm_ek\t"}};
    for (const tie& c : ties) {
        SCOPED_TRACE(c.mhz);
        const run_result r = run_program(SETUPFIND_PATH, "", stdout_to::capture, {"--tsv", c.mhz});
        EXPECT_NE(r.out.find(c.second), std::string::npos) << r.out;
        EXPECT_LT(r.out.find(c.first), r.out.find(c.second)) << r.out;
    }
    const run_result r = run_program(SETUPFIND_PATH, "", stdout_to::capture, {"--tsv", "80768"});
    EXPECT_EQ(r.out, std::string(header) + expect(80768000, 0, "").rows);
}

TEST(setupfind, reads_a_frequency_as_typed_and_rounds_it_once)
{
    struct operand {
        const char* text;
        const char* shown;  // the frequency column, or nullptr for a bad operand
        const char* why;
        const char* quoted = nullptr;  // as the diagnostic quotes it, if not as typed
    };
    const operand cases[] = {
        {"86243", "86243", nullptr},
        {"86243.44", "86243.44", nullptr},
        {"86.24344GHz", "86243.44", nullptr},
        {"86243.44 MHz", "86243.44", nullptr},
        {"86243.44\tmhz", "86243.44", nullptr},
        {"0086243.", "86243", nullptr},
        {"86243.0005", "86243", nullptr},  // a tie goes to the even kHz
        {"86243.0015", "86243.002", nullptr},
        {"86243.00050001", "86243.001", nullptr},
        {"86.24300051GHz", "86243.001", nullptr},  // the digit right after the 5 counts too
        {"86243kHz", nullptr, "unknown unit \"kHz\""},
        {"86243 Hz", nullptr, "unknown unit \"Hz\""},
        {"-86243", nullptr, nullptr},  // an option to getopt
        {"+86243", nullptr, "not a frequency"},
        {"8.6243e4", nullptr, "not a frequency"},
        {"nan", nullptr, "not a frequency"},
        {"inf", nullptr, "not a frequency"},
        {".", nullptr, "not a frequency"},
        {"", nullptr, "not a frequency"},
        {"86243 MHz x", nullptr, "not a frequency"},
        {"86243x", nullptr, "not a frequency"},
        {"0", nullptr, "not a positive frequency"},
        {"0.0004", nullptr, "not a positive frequency"},
        {"1000000000", nullptr, "frequency out of range"},
        {"86\001\t\"\\\xc3\xa9", nullptr, "not a frequency", R"(86\001\011\"\\\303\251)"},
    };
    for (const operand& c : cases) {
        SCOPED_TRACE(c.text);
        const run_result r = run_program(SETUPFIND_PATH, "", stdout_to::capture, {"--tsv", c.text});
        if (c.shown != nullptr) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out.substr(sizeof header - 1,
                                   r.out.find('\t', sizeof header) - (sizeof header - 1)),
                      c.shown);
            EXPECT_EQ(r.err, "");
        } else if (c.why != nullptr) {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, header);
            const std::string quoted = c.quoted != nullptr ? c.quoted : c.text;
            EXPECT_EQ(r.err, "setupfind: \"" + quoted + "\": " + c.why + "\n");
        } else {
            EXPECT_EQ(r.status, 2);
        }
    }
}

TEST(setupfind, exits_like_grep)
{
    struct status_case {
        std::vector<std::string> args;
        const char* input;
        int status;
    };
    const status_case cases[] = {
        {{"86243", "79712"}, "", 0},
        {{}, "", 0},
        {{}, "\n# none\n", 0},
        {{"86243", "79705"}, "", 1},
        {{"99000", "86243"}, "", 1},
        {{"-m", "300", "86243"}, "", 1},
        {{"79705", "x", "86243"}, "", 2},
        {{"--margin=x", "86243"}, "", 2},
        {{"--margin"}, "", 2},
        {{"--bogus", "86243"}, "", 2},
        {{"-v", "299792.458", "86243"}, "", 2},
        {{"-v", "-299792.458", "86243"}, "", 2},
        {{"-v", "299792.457999999", "86243"}, "", 2},   // shifted to 0.0003 kHz: not positive
        {{"-v", "-299792.457999999", "86243"}, "", 1},  // shifted to twice: out of the band
        {{"-v", "1km/s", "86243"}, "", 2},
    };
    for (const status_case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const run_result r = run_program(SETUPFIND_PATH, c.input, stdout_to::capture, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
    }
}

TEST(setupfind, answers_help_and_version_and_points_to_help_on_a_bad_option)
{
    const run_result help = run_program(SETUPFIND_PATH, "", stdout_to::capture, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: setupfind [OPTION]... [FREQUENCY]...\n", 0), 0U) << help.out;
    EXPECT_EQ(help.err, "");
    const run_result version = run_program(SETUPFIND_PATH, "", stdout_to::capture, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("setupfind (orvatools) ", 0), 0U) << version.out;
    const struct {
        std::vector<std::string> args;
        const char* message;
    } bad_options[] = {
        {{"--tsv=1", "86243"}, "option '--tsv' doesn't allow an argument"},
        {{"--tsv", "-xq"}, "invalid option -- 'x'"},  // not the word before it
        {{"--ve"}, "option '--ve' is ambiguous"},
        {{"--\033[m"}, "unrecognized option '--\\033[m'"},
    };
    for (const auto& c : bad_options) {
        SCOPED_TRACE(c.message);
        const run_result bad = run_program(SETUPFIND_PATH, "", stdout_to::capture, c.args);
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.out, "");
        EXPECT_EQ(bad.err, std::string("setupfind: ") + c.message +
                               "\nTry 'setupfind --help' for more information.\n");
    }
}

TEST(setupfind, reads_a_line_list_with_names_comments_and_a_bad_line)
{
    const std::string input = "# lines to observe\n"
                              "\r\n"
                              "  \t\n"
                              "86243.44 SiO v=1 2-1\r\n"
                              "  # indented comment\n"
                              "86.243GHz\tHCN  \n"
                              "86243 kHz SiO\n"
                              "86243SiO\n"
                              "79705 gap\n"
                              "80768";  // no newline at the end
    const run_result r = run_program(SETUPFIND_PATH, input, stdout_to::capture, {"--tsv"});
    EXPECT_EQ(r.out, std::string(header) + expect(86243440, 0, "SiO v=1 2-1").rows +
                         expect(86243000, 0, "HCN  ").rows + expect(80768000, 0, "").rows);
    EXPECT_EQ(r.err, "setupfind: line 7: \"86243 kHz SiO\": unknown unit \"kHz\"\n"
                     "setupfind: line 8: \"86243SiO\": not a frequency\n" +
                         expect(79705000, 0, "").miss);
    EXPECT_EQ(r.status, 2);
}

TEST(setupfind, keeps_256_bytes_of_a_long_name)
{
    for (const std::size_t length : {300UL, 70000UL, 300000UL}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'x');
        const run_result r = run_program(SETUPFIND_PATH, "86243 " + name + "\n79712\n",
                                         stdout_to::capture, {"--tsv"});
        EXPECT_EQ(r.out, std::string(header) + expect(86243000, 0, name.substr(0, 256)).rows +
                             expect(79712000, 0, "").rows);
        EXPECT_EQ(r.status, 0);
    }
}

TEST(setupfind, reads_lines_that_cross_the_blocks_it_reads)
{
    std::string input;
    std::string want = header;
    for (long i = 0; i < 6000; ++i) {
        const long khz = 79712000 + i * 2719;  // 6000 lines of 15 to 23 bytes, all covered
        const std::string name = std::string("line").append(std::to_string(i));
        input.append(mhz(khz)).append(" ").append(name).append("\n");
        want += expect(khz, 0, name).rows;
    }
    const run_result r = run_program(SETUPFIND_PATH, input, stdout_to::capture, {"--tsv"});
    EXPECT_EQ(r.out, want);
    EXPECT_EQ(r.status, 0);
}

TEST(setupfind, shifts_a_rest_frequency_across_an_edge)
{
    // At v = c / 1000 the sky frequency is 0.999 of the rest frequency, and at -c / 1000 it is
    // 1.001 of it: 86400 MHz moves into o3mm_ei (up to 86324) and 86250 out of it.
    struct shift_case {
        const char* velocity;
        long rest;
        long sky;
    };
    const shift_case cases[] = {
        {"299.792458", 86400000, 86313600},
        {"+299.792458", 86324500, 86238176},  // 86238.1755 rounded to the even kHz
        {"-299.792458", 86250000, 86336250},
        {"1", 87089709, 87089419},  // 87089.4185 and less than 10^-9 MHz more: up, not to even
        {"0", 86324000, 86324000},
    };
    for (const shift_case& c : cases) {
        SCOPED_TRACE(c.velocity);
        const run_result r = run_program(SETUPFIND_PATH, "", stdout_to::capture,
                                         {"--tsv", "-v", c.velocity, mhz(c.rest)});
        EXPECT_EQ(r.out, std::string(header) + expect(c.sky, 0, "").rows);
        EXPECT_EQ(r.status, 0);
    }
}

TEST(setupfind, aligns_its_columns_under_the_header)
{
    const run_result r = run_program(SETUPFIND_PATH, "86243.44 SiO\n80768\n");
    std::istringstream in(r.out);
    std::string head;
    std::getline(in, head);
    EXPECT_EQ(head, "frequency  setup      rf1    rf2    lo1        if   first_if   margin  line");
    // A number ends under the end of its column's name, and the name and line start under theirs.
    std::vector<std::size_t> ends;
    for (std::size_t at = head.find_first_not_of(' '); at != std::string::npos;) {
        const std::size_t end = head.find(' ', at);
        ends.push_back(end == std::string::npos ? head.size() : end);
        at = head.find_first_not_of(' ', ends.back());
    }
    int rows = 0;
    for (std::string row; std::getline(in, row); ++rows) {
        SCOPED_TRACE(row);
        for (std::size_t c = 0; c + 1 < ends.size(); ++c) {
            if (c == 1) {
                EXPECT_EQ(row.substr(ends[0] + 2, 5), "o3mm_");
                continue;
            }
            EXPECT_NE(row[ends[c] - 1], ' ') << "column " << c;
            EXPECT_TRUE(ends[c] == row.size() || row[ends[c]] == ' ') << "column " << c;
        }
        if (rows < 2)
            EXPECT_EQ(row.substr(ends[7] + 2), "SiO");
        else
            EXPECT_EQ(row.size(), ends[7]);
    }
    EXPECT_GT(rows, 2);
    EXPECT_EQ(r.status, 0);
}

TEST(setupfind, reports_a_read_error_with_status_2)
{
    const run_result r =
        run_program(SETUPFIND_PATH, "", stdout_to::capture, {}, stdin_from::directory);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "setupfind: read error: Is a directory\n");
}

}  // namespace
