// setupfind with a list of sources: every line looked up for every source with that source's
// own shift, a plan over every (source, line) pair, and the lists it refuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run_program.hpp"

namespace {

// Runs the setupfind program as a separate process and compares its output, diagnostics and exit
// status with exact text. A test writes its sources to a temporary file, passes the path with
// --sources, gives spectral lines on standard input or as operands, and splits the captured text
// into rows. The expected rows come either from literals or from a second run with --source and
// --velocity, so the list is also checked against the single-source options. The temporary files
// have to outlive the runs that read them, so each is a named local.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    // getline yields no extra empty string after a final newline, so the size of the result is the
    // number of lines. Empty text gives an empty vector, which is why callers assert on the size
    // before indexing.
    for (std::string line; std::getline(in, line);)
        v.push_back(line);
    return v;
}

// The source name is the last TSV column when a list is given. In a row with no tab, rfind gives
// npos, npos + 1 wraps to 0, and the whole row is returned.
std::string last_field(const std::string& row) { return row.substr(row.rfind('\t') + 1); }

// The entries differ in form on purpose: blanks between all fields, tabs with RA and Dec joined by
// a comma, and decimal degrees with runs of blanks. The comment and the empty line must yield no
// source.
const std::string sources_text = "# name, RA, Dec, velocity\n"
                                 "OrionKL 05:35:14.5 -05:22:30 9\n"
                                 "\n"
                                 "SgrB2\t17:47:20.4,-28:23:07\t64.5\n"
                                 "IRC+10216  146.989  13.279  -26.5\n";
// The same three sources as in sources_text, written as single-source options. Names, places and
// velocities must stay equal in both, since the names select the rows to compare.
const struct {
    const char* name;
    const char* source;
    const char* velocity;
} listed[] = {{"OrionKL", "--source=05:35:14.5,-05:22:30", "--velocity=9"},
              {"SgrB2", "--source=17:47:20.4,-28:23:07", "--velocity=64.5"},
              {"IRC+10216", "--source=146.989,13.279", "--velocity=-26.5"}};
const std::string survey = "86243.4277 SiO\n97980.953 CS\n90978.989 HC3N\n86754.288 H13CO+\n";

// Each source's rows are the rows of a run for that source alone, with its name after them:
// at an instant, over a window, in the observer's own frame (exact arithmetic) and by another
// convention.
TEST(setupfind_sources, looks_every_line_up_for_each_source_as_a_run_for_it_alone)
{
    const temp_file sources(sources_text);
    const std::vector<std::vector<std::string>> observations = {
        {"--at=2027-01-15T03:00", "--site=-3.4,37.07,2850"},
        {"--at=2026-10-01/2027-04-01"},
        {"--frame=topo"},
        {"--frame=bary", "--at=2027-07-01", "--convention=relativistic"},
    };
    for (const auto& o : observations) {
        SCOPED_TRACE(testing::PrintToString(o));
        std::vector<std::string> args = o;
        args.insert(args.begin(), {"--tsv", "--sources=" + sources.path()});
        const run_result all = run_program(SETUPFIND_PATH, survey, stdout_to::capture, args);
        EXPECT_EQ(all.status, 1) << all.err;  // CS lies above the band for every source
        const std::vector<std::string> rows = lines_of(all.out);
        ASSERT_FALSE(rows.empty());
        const bool window = o[0].find('/') != std::string::npos;  // adds the range columns
        EXPECT_EQ(rows[0],
                  std::string("frequency\tsetup\trf1\trf2\tlo1\tif\tfirst_if\tmargin\trest") +
                      (window ? "\tlow\thigh" : "") + "\tline\tsource");
        for (const auto& s : listed) {
            std::vector<std::string> alone_args = o;
            alone_args.insert(alone_args.begin(), {"--tsv", s.source, s.velocity});
            const run_result alone =
                run_program(SETUPFIND_PATH, survey, stdout_to::capture, alone_args);
            std::vector<std::string> want;
            for (const std::string& row : lines_of(alone.out))
                want.push_back(row + "\t" + s.name);
            std::vector<std::string> got;
            for (std::size_t i = 1; i < rows.size(); ++i) {
                if (last_field(rows[i]) == s.name)
                    got.push_back(rows[i]);
            }
            ASSERT_GT(want.size(), 3U);
            EXPECT_EQ(got, std::vector<std::string>(want.begin() + 1, want.end())) << s.name;
        }
    }
}

TEST(setupfind_sources, names_each_source_in_a_line_before_the_header_and_in_its_misses)
{
    const temp_file sources("A 05:35:14.5 -05:22:30 9\nB\x1b[31m 0 +90 -0.5\n");
    const run_result r = run_program(SETUPFIND_PATH, "97981 CS\n", stdout_to::capture,
                                     {"--sources=" + sources.path(), "--at=2027-01-15T03:00",
                                      "--site=-3.4,37.07,2850", "86243.4277", "-"});
    const std::vector<std::string> out = lines_of(r.out);
    ASSERT_GE(out.size(), 3U);
    EXPECT_EQ(out[0], "# lsrk, source A 05:35:14.5 -05:22:30 at 9 km/s, 2027-01-15 03:00:00 UTC, "
                      "site -3.4 37.07 2850 m: observer 32.158 km/s");
    EXPECT_EQ(out[1].substr(0, 40), "# lsrk, source B\\033[31m 0 +90 at -0.5 k");
    EXPECT_EQ(out[2].substr(out[2].size() - 17), "  source     line");
    EXPECT_EQ(out[3].substr(out[3].size() - 12), "86243.428  A");
    EXPECT_EQ(out[5].substr(out[5].size() - 20), "86243.428  B\\033[31m");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "setupfind: line 1 (CS), source A: rest 97981 MHz, sky 97967.549 MHz: "
                     "outside the receiver band 79700-96200 MHz\n"
                     "setupfind: line 1 (CS), source B\\033[31m: rest 97981 MHz, sky "
                     "97982.821 MHz: outside the receiver band 79700-96200 MHz\n");
    // In the observer's own frame nothing is corrected: the line names the source alone.
    const run_result topo = run_program(SETUPFIND_PATH, "", stdout_to::capture,
                                        {"--sources=" + sources.path(), "--frame=topo", "99000"});
    EXPECT_EQ(lines_of(topo.out)[0], "# topo, source A 05:35:14.5 -05:22:30 at 9 km/s");
    EXPECT_EQ(lines_of(topo.err)[0],
              "setupfind: source A: rest 99000 MHz, sky 98997.028 MHz: outside the receiver band "
              "79700-96200 MHz");
}

// In text mode the sources' names stand in a column before the lines' names, as wide as the
// widest name as shown (a character outside ASCII is one, an escaped byte four), so that
// every row's source and line start where the header's do.
TEST(setupfind_sources, aligns_the_source_column_in_text_mode)
{
    const temp_file sources(
        "OrionKL 0 0 0\nS 0 0 0\nIRC+10216\x01 0 0 0\n\xc3\xa9t\xc3\xa9 0 0 0\n");
    const run_result r = run_program(SETUPFIND_PATH, "86243 SiO v=1\n", stdout_to::capture,
                                     {"--sources=" + sources.path(), "--frame=topo", "-"});
    EXPECT_EQ(r.err, "");
    std::vector<std::string> out = lines_of(r.out);
    while (!out.empty() && out[0][0] == '#')
        out.erase(out.begin());
    ASSERT_EQ(out.size(), 1U + 4 * 2);  // two setups for each source
    const std::size_t source_at = out[0].find("  source") + 2;
    const std::size_t line_at = out[0].find("  line") + 2;
    EXPECT_EQ(line_at, source_at + std::string("IRC+10216\\001").size() + 2) << out[0];
    const char* names[] = {"OrionKL", "S", "IRC+10216\\001", "\xc3\xa9t\xc3\xa9"};
    for (std::size_t i = 1; i < out.size(); ++i) {
        const std::string name = names[(i - 1) / 2];
        // A character outside ASCII is one column and two bytes here.
        const std::size_t extra = name[0] == '\xc3' ? 2 : 0;
        EXPECT_EQ(out[i].substr(source_at, name.size()), name) << out[i];
        EXPECT_EQ(out[i].substr(line_at + extra), "SiO v=1") << out[i];
    }
}

// A '#' after a line's fields starts a comment. A source's RA and Dec are shown as typed up to
// 64 bytes, and a longer text is cut there and ends in "...".
TEST(setupfind_sources, takes_a_comment_after_the_fields_and_shows_the_place_to_64_bytes)
{
    // 9 characters, 45 zeros and 10 characters make exactly 64; the next string has one zero more
    // and is the shortest that must be cut.
    const std::string longest = "05:35:14." + std::string(45, '0') + " -05:22:30";
    ASSERT_EQ(longest.size(), 64U);
    const std::string longer = "05:35:14." + std::string(46, '0') + " -05:22:30";
    const temp_file sources("A 0 0 9 # Orion\nB 0,0 1\t#\nC " + longest + " 2\nD " + longer +
                            " 3 #x y\n");
    const run_result r = run_program(SETUPFIND_PATH, "", stdout_to::capture,
                                     {"--sources=" + sources.path(), "--frame=topo", "86243"});
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> out = lines_of(r.out);
    ASSERT_GE(out.size(), 4U);
    EXPECT_EQ(out[0], "# topo, source A 0 0 at 9 km/s");
    // RA and Dec typed as 0,0 are shown with a blank between them.
    EXPECT_EQ(out[1], "# topo, source B 0 0 at 1 km/s");
    EXPECT_EQ(out[2], "# topo, source C " + longest + " at 2 km/s");
    EXPECT_EQ(out[3], "# topo, source D " + longer.substr(0, 64) + "... at 3 km/s");
    // With no blank before it, the '#' belongs to the velocity field, which then fails to parse as
    // a number.
    const temp_file stuck("A 0 0 9#x\n");
    const run_result s = run_program(SETUPFIND_PATH, "", stdout_to::capture,
                                     {"--sources=" + stuck.path(), "--frame=topo", "86243"});
    EXPECT_EQ(s.err, "setupfind: " + stuck.path() + ":1: velocity \"9#x\": not a number of km/s\n");
}

// One line seen at rest and 200 MHz lower: alone, each source's plan takes the setup that
// holds its own sky frequency deepest, two setups joined; together one setup holds both.
TEST(setupfind_sources, plans_every_pair_as_one_item)
{
    const temp_file a("A 0 0 0\n");
    // 695 km/s lowers 86243 MHz by 86243 * 695 / 299792.458, about 199.935 MHz, to a sky frequency
    // near 86043.065 MHz.
    const temp_file b("B 0 0 695\n");
    const temp_file both("A 0 0 0\nB 0 0 695\n");
    // Returns the setup of each table row, in order, followed by the last output line, which must
    // be the plan's summary.
    const auto plan = [](const temp_file& f) {
        const run_result r = run_program(SETUPFIND_PATH, "86243 SiO\n", stdout_to::capture,
                                         {"--plan", "--frame=topo", "--sources=" + f.path()});
        EXPECT_EQ(r.status, 0) << r.err;
        std::string setups;
        for (const std::string& row : lines_of(r.out)) {
            // In the text table the setup starts at column 11, after a nine-character frequency
            // and two blanks, and names such as o3mm_ff are seven characters long. Comment lines
            // and the header are passed over.
            if (row[0] != '#' && row.find("o3mm_") != std::string::npos)
                setups += row.substr(11, 7) + " ";
        }
        return setups + lines_of(r.out).back();
    };
    EXPECT_EQ(plan(a), "o3mm_ff # plan: 1 setup holds 1 of 1 (source, line) pair; smallest "
                       "margin 231 MHz");
    EXPECT_EQ(plan(b), "o3mm_ei # plan: 1 setup holds 1 of 1 (source, line) pair; smallest "
                       "margin 231.065 MHz");
    // The setup appears twice because each pair has its own row. B alone had 231.065 MHz of margin
    // in o3mm_ei, so the smaller 81 MHz is that of A, which gives up its deeper place in o3mm_ff
    // to share one setup.
    EXPECT_EQ(plan(both), "o3mm_ei o3mm_ei # plan: 1 setup holds 2 of 2 (source, line) pairs; "
                          "smallest margin 81 MHz");
}

TEST(setupfind_sources, refuses_a_bad_list_with_nothing_answered)
{
    const struct {
        std::string text;
        const char* why;  // after "setupfind: FILE:"
    } cases[] = {
        {"A 05:35:14.5 -05:22:30\n", "1: expected NAME RA DEC VELOCITY, found 3 fields"},
        {"# ok\nA 0 0 1\n\nB 25:00:00 -05:22:30 9\n",
         "4: source \"25:00:00 -05:22:30\": right ascension must be below 24 hours"},
        {"A 05:35:14.5 -95 9\n", "1: source \"05:35:14.5 -95\": declination beyond 90 degrees"},
        {"A 0 0 abc\n", "1: velocity \"abc\": not a number of km/s"},
        {"A 0 0 -299792.458\n", "1: velocity \"-299792.458\": at or beyond the speed of light"},
        {"A 0,0,1 2\n", "1: source \"0,0,1\": not RA,DEC"},
        {"A 0 0 1 2\n", "1: expected NAME RA DEC VELOCITY, found 5 fields"},
        {"A 0 0 1\nA 1 1 1\n", "2: source \"A\" is already on line 1"},
        {"A 0 0 1\r\r\n", "1: carriage return inside the line"},
        {"A 0 0 1" + std::string(4096, ' ') + "x\n", "1: line too long"},
        // Every bad line is named, in order.
        {"A 0 0 x\nB 0 0 1\nC 0\n",
         "1: velocity \"x\": not a number of km/s\nsetupfind: FILE:3: expected NAME RA DEC "
         "VELOCITY, found 2 fields"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const temp_file f(c.text);
        // The operand is a good frequency, so the empty output shows that a bad source list stops
        // the run before any lookup.
        const run_result r =
            run_program(SETUPFIND_PATH, "86243\n", stdout_to::capture,
                        {"--plan", "--frame=topo", "--sources=" + f.path(), "86243"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        std::string err = r.err;
        // The temporary path differs from run to run, so each occurrence becomes FILE, including
        // the second one when two lines are bad. The loop ends because the replacement does not
        // contain the path.
        for (std::size_t at; (at = err.find(f.path())) != std::string::npos;)
            err.replace(at, f.path().size(), "FILE");
        EXPECT_EQ(err, std::string("setupfind: FILE:") + c.why + "\n");
    }
    // A list with no source, and one that is not there.
    const temp_file empty("# nothing yet\n\n");
    const run_result none = run_program(SETUPFIND_PATH, "", stdout_to::capture,
                                        {"--frame=topo", "--sources=" + empty.path(), "86243"});
    EXPECT_EQ(none.err, "setupfind: " + empty.path() + ": no source in it\n");
    EXPECT_EQ(none.status, 2);
    const run_result missing = run_program(SETUPFIND_PATH, "", stdout_to::capture,
                                           {"--frame=topo", "--sources=/nonexistent", "86243"});
    EXPECT_EQ(missing.err, "setupfind: /nonexistent: No such file or directory\n");
    EXPECT_EQ(missing.status, 2);
    // Blanks past the 4096 bytes of a line that are kept are not content.
    const temp_file padded("A 0 0 1" + std::string(5000, ' ') + "\n" + std::string(5000, '\t') +
                           "\nB 0 0 2\n");
    const run_result blanks =
        run_program(SETUPFIND_PATH, "", stdout_to::capture,
                    {"--tsv", "--frame=topo", "--sources=" + padded.path(), "86243"});
    EXPECT_EQ(blanks.err, "");
    EXPECT_EQ(blanks.status, 0);
    EXPECT_EQ(lines_of(blanks.out).size(), 5U);  // the header, and two rows for each source
    std::string many;
    for (int i = 0; i <= 1000; ++i)
        many.append("S").append(std::to_string(i)).append(" 0 0 1\n");
    const temp_file too_many(many);
    const run_result over = run_program(SETUPFIND_PATH, "", stdout_to::capture,
                                        {"--frame=topo", "--sources=" + too_many.path(), "86243"});
    EXPECT_EQ(over.err, "setupfind: " + too_many.path() + ":1001: more than 1000 sources\n");
}

// The bound of a plan counts its items: two sources halve the lines it takes.
TEST(setupfind_sources, takes_at_most_100000_pairs)
{
    const temp_file two("A 0 0 0\nB 0 0 1\n");
    std::string list;
    // Frequencies run from 80000 to 95999 MHz, inside the receiver band, and then repeat. Repeated
    // frequencies still count as separate items, so 50000 lines for two sources give exactly
    // 100000 pairs.
    for (int i = 0; i < 50000; ++i)
        list.append(std::to_string(80000 + i % 16000)).append("\n");
    const std::vector<std::string> args = {"--plan", "--tsv", "--frame=topo",
                                           "--sources=" + two.path()};
    const run_result most = run_program(SETUPFIND_PATH, list, stdout_to::capture, args);
    EXPECT_EQ(most.status, 0) << most.err;
    // One header and one row for each of the 100000 pairs.
    EXPECT_EQ(lines_of(most.out).size(), 100001U);
    const run_result more = run_program(SETUPFIND_PATH, list + "86243\n", stdout_to::capture, args);
    EXPECT_EQ(more.status, 2);
    EXPECT_EQ(more.err, "setupfind: line 50001: (source, line) pair 100001 of the run: --plan, "
                        "--svg and --entries take at most 100000\n");
}

}  // namespace
