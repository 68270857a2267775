// setupfind's setup files: --entries writes the answer's setups as setupgen's entries with a
// comment for each line, and --setups reads such a file, or setupgen's, back and checks it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program_output.hpp"
#include "run_program.hpp"

namespace {

// setupgen's catalogue as entries of six lines, in its order.
using entry = setupgen_entry;
const std::vector<entry>& catalogue() { return setupgen_catalogue(); }

const entry& entry_of(const std::string& name)
{
    for (const entry& e : catalogue())
        if (e.name == name)
            return e;
    static const entry none;
    ADD_FAILURE() << "no entry " << name;
    return none;
}

// An entry without its closing line, and the closing line.
std::string head(const std::string& text) { return text.substr(0, text.size() - 3); }
std::string head(const entry& e) { return head(e.text); }
const char close_line[] = " /\n";

run_result setupfind(const std::string& input, const std::vector<std::string>& args)
{
    return run_program(SETUPFIND_PATH, input, stdout_to::capture, args);
}

// The columns of a TSV row.
enum { col_frequency = 0, col_setup = 1, col_margin = 7, col_rest = 8, col_line = 9 };
// Over a window the line's lowest and highest sky frequency come before its name.
enum { col_low = 9, col_high = 10, col_window_line = 11 };

// Twelve lines of Orion KL, one above the band, and a semester's window in the LSRK frame.
const char orion_lines[] = "86093.950  SO 2(2)-1(1)\n"
                           "86243.4277 SiO v=1 J=2-1\n"
                           "86339.921  H13CN J=1-0\n"
                           "86754.288  H13CO+ J=1-0\n"
                           "86846.985  SiO v=0 J=2-1\n"
                           "87090.825  HN13C J=1-0\n"
                           "88631.847  HCN J=1-0\n"
                           "89188.525  HCO+ J=1-0\n"
                           "90663.568  HNC J=1-0\n"
                           "90978.989  HC3N J=10-9\n"
                           "93173.764  N2H+ J=1-0\n"
                           "97980.953  CS J=2-1\n";
const std::vector<std::string> semester = {"--source=05:35:14.5,-05:22:30", "--velocity=9",
                                           "--at=2026-10-01/2027-04-01", "--site=-3.4,37.07,2850"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A name as the table shows it on a terminal: ESC escaped, the rest as it is.
std::string shown(const std::string& name)
{
    std::string s;
    for (const char ch : name)
        s += ch == '\033' ? std::string("\\033") : std::string(1, ch);
    return s;
}

// What a comment says a line is: "name: ", or nothing for a line without a name.
std::string label(const std::vector<std::string>& row)
{
    return row.size() > col_line ? shown(row[col_line]) + ": " : "";
}

TEST(setup_file, writes_setupgen_entries_with_a_comment_for_each_line_held)
{
    // A line in the middle of every setup, named by its position, and one the margin drops
    // from some setups: the entries of every setup, each the catalogue's to the byte.
    std::string lines;
    for (std::size_t i = 0; i < catalogue().size(); ++i)
        lines +=
            std::to_string(catalogue()[i].rf1 / 1000 + 256) + ".5 n" + std::to_string(i) + "\n";
    lines += "86300 near\033[31m\n86301\n";
    const std::vector<std::string> margin = {"--margin=30"};
    const run_result table = setupfind(lines, with({"--tsv"}, margin));
    const run_result entries = setupfind(lines, with({"--entries"}, margin));
    EXPECT_EQ(entries.status, 0);
    EXPECT_EQ(entries.err, "");
    // The comments the rows call for, in each setup's entry in the order of the lines.
    std::map<std::string, std::string> comments;
    for (const auto& r : tsv_rows(table.out))
        comments[r[col_setup]] += "  !  " + label(r) + "rest " + r[col_rest] + " MHz, sky " +
                                  r[col_frequency] + " MHz, margin " + r[col_margin] + " MHz\n";
    std::string want;
    std::string all;
    for (const entry& e : catalogue()) {
        all += e.text;
        want += head(e) + comments[e.name] + close_line;
    }
    EXPECT_EQ(entries.out, want);
    EXPECT_NE(comments["o3mm_ff"].find("near"), std::string::npos);  // 224 MHz inside
    EXPECT_EQ(comments["o3mm_ei"].find("near"), std::string::npos);  // 24 MHz: below the margin
    std::string bare;  // the entries without the lines' comments: setupgen's whole output
    std::istringstream in(entries.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  !  ", 0) != 0 || line.rfind("  !  First IF", 0) == 0)
            bare += line + "\n";
    EXPECT_EQ(bare, all);
}

TEST(setup_file, writes_a_plan_with_each_line_in_its_setup_over_the_window)
{
    const run_result rows = setupfind(orion_lines, with({"--plan", "--tsv"}, semester));
    const run_result entries = setupfind(orion_lines, with({"--plan", "--entries"}, semester));
    EXPECT_EQ(entries.status, 1);  // CS J=2-1 lies above the band
    EXPECT_EQ(entries.err, rows.err);
    // Each row's line in its setup's entry, with its range over the window; the row shows the
    // end of the range nearer the setup's edges.
    std::map<std::string, std::string> comments;
    for (const auto& r : tsv_rows(rows.out)) {
        const std::string& sky = r[col_frequency];
        const std::string text =
            "  !  " + r[col_window_line] + ": rest " + r[col_rest] + " MHz, sky ";
        const std::size_t at = entries.out.find(text);
        ASSERT_NE(at, std::string::npos) << text;
        const std::size_t from = at + text.size();
        const std::string range = entries.out.substr(from, entries.out.find(' ', from) - from);
        const std::size_t dash = range.find('-');
        ASSERT_NE(dash, std::string::npos) << range;  // a range, not one frequency
        EXPECT_TRUE(range.substr(0, dash) == sky || range.substr(dash + 1) == sky) << range;
        EXPECT_LT(std::stod(range.substr(0, dash)), std::stod(range.substr(dash + 1)));
        EXPECT_EQ(range, r[col_low] + "-" + r[col_high]);
        comments[r[col_setup]] += text + range + " MHz, margin " + r[col_margin] + " MHz\n";
    }
    std::string want;
    for (const entry& e : catalogue())
        if (comments.contains(e.name))
            want += head(e) + comments[e.name] + close_line;
    EXPECT_EQ(comments.size(), 6U);
    EXPECT_EQ(entries.out, want);
}

TEST(setup_file, reads_its_entries_back_into_the_same_rows)
{
    // A plan over a window, a plain run with a margin, and in text mode with its # lines.
    const std::vector<std::vector<std::string>> runs = {
        with({"--plan"}, semester),
        with({"--plan", "--tsv", "--margin=60"}, semester),
        {"--margin=100"},
        {"--plan", "--velocity=-30"},
    };
    for (const auto& args : runs) {
        std::string trace;
        for (const std::string& a : args)
            trace += a + " ";
        SCOPED_TRACE(trace);
        const run_result direct = setupfind(orion_lines, args);
        std::vector<std::string> entries_args;
        for (const std::string& a : args)
            if (a != "--tsv")
                entries_args.push_back(a);
        entries_args.push_back("--entries");
        const temp_file setups(setupfind(orion_lines, entries_args).out);
        const run_result back = setupfind(orion_lines, with(args, {"--setups=" + setups.path()}));
        EXPECT_EQ(back.out, direct.out);
        EXPECT_EQ(back.err, direct.err);
        EXPECT_EQ(back.status, direct.status);
        EXPECT_NE(direct.out.find("o3mm_"), std::string::npos);
    }
}

// With a list of sources, a comment names a line's source after its name, and after its rest
// frequency where it has no name.
TEST(setup_file, labels_each_line_held_with_its_source)
{
    const temp_file sources("A 0 0 0\n");
    const run_result r = setupfind(
        "86243 SiO\n", {"--entries", "--frame=topo", "--sources=" + sources.path(), "86243", "-"});
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("  !  First IF = 13412. to 13924.\n"
                         "  !  86243 MHz (A): rest 86243 MHz, sky 86243 MHz, margin 231 MHz\n"
                         "  !  SiO (A): rest 86243 MHz, sky 86243 MHz, margin 231 MHz\n"
                         " /\n"),
              std::string::npos)
        << r.out;
}

// A plan of two sources over a window, for catalogue lines piped in: names that hold a
// comment's '!' or a quote's '\'' stay in the comments, and the file reads back.
TEST(setup_file, reads_back_a_plan_of_sources_for_a_piped_catalogue)
{
    const std::string catalogue =
        "   86846.9850  0.0050 -2.2185 2    1.4485  5 -44501 101 2           1           \n"
        "   88631.8470  0.0020 -1.9427 2    0.0000  3 -27501 101 1           0           \n"
        "   97980.9530  0.0030 -2.1244 2    1.6342  5 -44502 101 2           1           \n";
    const temp_file species(" 27501 HCN 'a' !b        3  2.1234\n 44501 SiO!'x            4\n");
    const temp_file sources("A!x 05:35:14.5 -05:22:30 9\nB'y 17:47:20.4,-28:23:07 64\n");
    const std::vector<std::string> args = {"--plan",
                                           "--lines=-",
                                           "--species=" + species.path(),
                                           "--sources=" + sources.path(),
                                           "--at=2026-10-01/2027-04-01",
                                           "--site=-3.4,37.07,2850"};
    const auto piped = [&catalogue](const std::vector<std::string>& a) {
        return run_program(SETUPFIND_PATH, catalogue, stdout_to::capture, a, stdin_from::pipe);
    };
    const run_result direct = piped(with(args, {"--tsv"}));
    const run_result entries = piped(with(args, {"--entries"}));
    EXPECT_NE(entries.out.find("  !  SiO!'x 2-1 (B'y): rest 86846.985 MHz"), std::string::npos)
        << entries.out;
    const temp_file setups(entries.out);
    const run_result back = piped(with(args, {"--tsv", "--setups=" + setups.path()}));
    EXPECT_EQ(back.err, direct.err);
    EXPECT_EQ(back.out, direct.out);
    EXPECT_EQ(tsv_rows(direct.out).size(), 4U) << direct.out;
    EXPECT_EQ(back.status, 0);  // CS, above the band, is skipped without a word
}

TEST(setup_file, restricts_the_run_to_the_setups_of_the_file)
{
    // setupgen's whole output restricts nothing.
    std::string all;
    for (const entry& e : catalogue())
        all += e.text;
    const temp_file whole(all);
    const std::string lines = "86243 a\n86300 b\n79705 gap\n";
    EXPECT_EQ(setupfind(lines, {"--setups=" + whole.path()}).out, setupfind(lines, {}).out);
    // o3mm_ei alone: the plan takes it, though o3mm_ff holds both lines better, and a miss
    // names the nearest setup of the file.
    const temp_file ei("! one setup\n\n" + entry_of("o3mm_ei").text);
    const run_result r = setupfind(lines, {"--plan", "--tsv", "--setups=" + ei.path()});
    const auto rows = tsv_rows(r.out);
    ASSERT_EQ(rows.size(), 2U) << r.out;
    EXPECT_EQ(rows[0][col_setup], "o3mm_ei");
    EXPECT_EQ(rows[1][col_setup], "o3mm_ei");
    EXPECT_EQ(r.err, "setupfind: line 3 (gap): 79705 MHz: no setup covers it; nearest is o3mm_ei "
                     "(85812-86324 MHz), 6107 MHz away\n");
    EXPECT_EQ(r.status, 1);
    // Its entries are o3mm_ei's.
    EXPECT_EQ(setupfind(lines, {"--entries", "--setups=" + ei.path()}).out,
              head(entry_of("o3mm_ei")) +
                  "  !  a: rest 86243 MHz, sky 86243 MHz, margin 81 MHz\n"
                  "  !  b: rest 86300 MHz, sky 86300 MHz, margin 24 MHz\n" +
                  close_line);
}

TEST(setup_file, takes_an_entry_written_otherwise_with_the_same_values)
{
    const std::string be = entry_of("o3mm_be").text;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"numbers in other forms, values and keywords spaced otherwise",
         "Name=o3mm_be Station  =  ORVA Priority = -0.00\n"
         "rf1 = 079712, +79712.0 ifname = B,D\n"
         "rf2 = 80224.000, 80224. fe = '3mm','3mm' syn(1) = 12.60\n"
         "\tpol = RCP, LCP lo1 = 79200., 79200. syn(3) = 11.1\n"
         " / ! done\n"},
        {"keywords in another order, comments and blank lines anywhere, CR LF",
         "! o3mm_be\r\n\r\n"
         "Name = o3mm_be ! first\r\n"
         "syn(3) = 11.1  lo1 = 79200., 79200.  pol = RCP, LCP\r\n"
         "  !  rf1 = 1\r\n"
         "syn(1) = 12.6 fe = '3mm', '3mm' rf2 = 80224., 80224.\r\n"
         "ifname = B, D rf1 = 79712., 79712. Priority = 0 Station = ORVA /\r\n"},
        {"numbers in every form of one value",
         "Name = o3mm_be Station = ORVA Priority = 0e0\n"
         "rf1 = 7.9712e4, 79712.0E+00 ifname = B, D\n"
         "rf2 = 8.0224D4, 802240d-1 fe = '3mm', '3mm' syn(1) = 126e-1\n"
         "pol = RCP, LCP lo1 = .792e5, 79200 syn(3) = 0.000111E+05\n"
         " /\n"},
        {"a comment straight after a value",
         "Name = o3mm_be  Station = ORVA   Priority = 0!hi\n" + be.substr(be.find('\n') + 1)},
        {"a comment longer than a line is kept", be + "  !  " + std::string(5000, 'x') + "\n"},
        {"blanks past the bytes of a line that are kept, which are not content",
         "Name = o3mm_be  Station = ORVA   Priority = 0" + std::string(5000, ' ') + "\n" +
             be.substr(be.find('\n') + 1) + std::string(5000, '\t') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const temp_file f(c.text);
        const run_result r = setupfind("", {"--tsv", "--setups=" + f.path(), "80000"});
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        const auto rows = tsv_rows(r.out);
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0][col_setup], "o3mm_be");
    }
}

TEST(setup_file, refuses_a_file_unlike_the_catalogue_before_answering)
{
    const std::string be = entry_of("o3mm_be").text;
    const std::string bg = entry_of("o3mm_bg").text;
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const struct {
        std::string text;
        const char* message;  // after "FILE:"
    } cases[] = {
        {replaced(be, "79712., 79712.", "79712., 79713."),
         "2: o3mm_be: \"rf1\" value 2 is \"79713.\", not the catalogue's \"79712.\""},
        {replaced(be, "79712., 79712.", "79712., -79712."),
         "2: o3mm_be: \"rf1\" value 2 is \"-79712.\", not the catalogue's \"79712.\""},
        {replaced(be, "79712., 79712.", "79712.0, 7.9712e3"),
         "2: o3mm_be: \"rf1\" value 2 is \"7.9712e3\", not the catalogue's \"79712.\""},
        {replaced(be, "79712., 79712.", "797120e-1, 7.9712"),
         "2: o3mm_be: \"rf1\" value 2 is \"7.9712\", not the catalogue's \"79712.\""},
        {replaced(be, "79712., 79712.", "79712e, 79712."),
         "2: o3mm_be: \"rf1\" value 1 is \"79712e\", not the catalogue's \"79712.\""},
        {replaced(be, "79712., 79712.", "79712.e1234567890, 79712."),
         "2: o3mm_be: \"rf1\" value 1 is \"79712.e1234567890\", not the catalogue's \"79712.\""},
        {replaced(be, "Priority = 0", "Priority = 0.1e1"),
         "1: o3mm_be: \"Priority\" is \"0.1e1\", not the catalogue's \"0\""},
        {replaced(be, "syn(3) = 11.1", "syn(3) = 11.10001"),
         "4: o3mm_be: \"syn(3)\" is \"11.10001\", not the catalogue's \"11.1\""},
        {replaced(be, "'3mm', '3mm'", "'3mm', '3MM'"),
         "3: o3mm_be: \"fe\" value 2 is \"'3MM'\", not the catalogue's \"'3mm'\""},
        {replaced(be, "B,    D", "B"),
         "2: o3mm_be: \"ifname\" is \"B\", not the catalogue's \"B,    D\""},
        {replaced(be, "B,    D", "B, D, D"),
         "2: o3mm_be: \"ifname\" is \"B, D, D\", not the catalogue's \"B,    D\""},
        {replaced(be, "Priority = 0", "Priority = 0x"),
         "1: o3mm_be: \"Priority\" is \"0x\", not the catalogue's \"0\""},
        {replaced(be, "Priority = 0", "Priority = ."),  // a point is no digit
         "1: o3mm_be: \"Priority\" is \".\", not the catalogue's \"0\""},
        {bg + replaced(be, "o3mm_be", "o3mm_zz"), "7: unknown setup \"o3mm_zz\""},
        {be + bg + be, "13: setup \"o3mm_be\" is already on line 1"},
        {be + be, "7: setup \"o3mm_be\" is already on line 1"},
        {replaced(be, "o3mm_be", "o3mm_aa"), "1: unknown setup \"o3mm_aa\""},  // out of band
        {replaced(be, "o3mm_be", "o3mm_be, o3mm_bg"), "1: unknown setup \"o3mm_be, o3mm_bg\""},
        {replaced(be, "Station", "station"), "1: o3mm_be: unknown keyword \"station\""},
        {replaced(be, "  pol", "  beam = 1  pol"), "4: o3mm_be: unknown keyword \"beam\""},
        {replaced(be, "  pol", "  rf1 = 79712., 79712.  pol"), "4: o3mm_be: \"rf1\" given twice"},
        {replaced(be, "  syn(3) = 11.1", ""), "6: o3mm_be: no \"syn(3)\" before ' /'"},
        {replaced(be, " /\n", "") + bg,
         "6: o3mm_be: the entry begun on line 1 has no ' /' before this one"},
        {be + head(bg), "11: o3mm_bg: the file ends before the ' /' of the entry begun on line 7"},
        {be + "Name = o3mm_bg\n",
         "7: o3mm_bg: the file ends before the ' /' of the entry begun on line 7"},
        {be + close_line, "7: ' /' outside an entry"},
        {"  rf1 = 79712., 79712.\n" + be, "1: \"rf1\" outside an entry, which begins with Name"},
        {replaced(be, " /\n", " / Name = o3mm_bg\n"), "6: text after ' /'"},
        {replaced(be, "'3mm', '3mm'", "'3mm', '3mm"), "3: a quote with no end"},
        {replaced(be, "= 12.6", "="), "3: no value for \"syn(1)\""},
        {replaced(be, "79712., 79712.", "79712., , 79712."), "2: no value for \"rf1\""},
        {replaced(be, "lo1    =", "lo1"),
         "4: not a keyword = value: \"lo1 79200., 79200.  syn(3) = 11.1\""},
        {replaced(be, "Priority = 0", "Priority = 0" + std::string(5000, ' ') + "!"),
         "1: line longer than 4096 bytes"},
        {"", " no setup entry"},
        {"! nothing but comments\n\n", " no setup entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const temp_file f(c.text);
        const run_result r = setupfind("86243 SiO\n79705 gap\n", {"--setups=" + f.path()});
        EXPECT_EQ(r.err, "setupfind: " + f.path() + ":" + c.message + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 2);
    }
}

TEST(setup_file, names_every_bad_line_and_a_file_it_cannot_read)
{
    const std::string be = entry_of("o3mm_be").text;
    std::string two = be + entry_of("o3mm_bf").text;
    two.replace(two.find("12.6"), 4, "12.7");
    two.replace(two.rfind("Station"), 7, "Stat");
    const temp_file f("Name = o3mm_bg  Name = o3mm_bh\n /\n" + two);
    const run_result r = setupfind("", {"--setups=" + f.path(), "86243"});
    const std::string file = "setupfind: " + f.path() + ":";
    EXPECT_EQ(r.err, file + "1: o3mm_bg: the entry begun on line 1 has no ' /' before this one\n" +
                         file +
                         "5: o3mm_be: \"syn(1)\" is \"12.7\", not the catalogue's \"12.6\"\n" +
                         file + "9: o3mm_bf: unknown keyword \"Stat\"\n");
    EXPECT_EQ(r.status, 2);
    const run_result missing = setupfind("", {"--setups=/nonexistent/setups", "86243"});
    EXPECT_EQ(missing.err, "setupfind: /nonexistent/setups: No such file or directory\n");
    EXPECT_EQ(missing.status, 2);
    const run_result directory = setupfind("", {"--setups=/", "86243"});
    EXPECT_EQ(directory.err, "setupfind: /: Is a directory\n");
    EXPECT_EQ(directory.status, 2);
}

TEST(setup_file, entries_go_with_neither_a_picture_nor_tsv)
{
    for (const char* other : {"--svg", "--tsv"}) {
        const run_result r = setupfind("", {"--entries", other, "86243"});
        EXPECT_EQ(r.err,
                  std::string("setupfind: options '--entries' and '") + other +
                      "' cannot be combined\nTry 'setupfind --help' for more information.\n");
        EXPECT_EQ(r.status, 2);
    }
}

}  // namespace
