// setupfind's line lists from files: the catalogue form read by column, the species directory,
// the band filter over the run's Doppler range, and the count of the lines it skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.hpp"

namespace {

const char header[] = "frequency\tsetup\trf1\trf2\tlo1\tif\tfirst_if\tmargin\trest\tline\n";

// A folder for a test's files, removed with them at the end.
struct folder {
    std::filesystem::path path;
    folder()
    {
        std::string t =
            (std::filesystem::temp_directory_path() / "setupfind_lists_XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~folder() { std::filesystem::remove_all(path); }
    folder(const folder&) = delete;
    folder& operator=(const folder&) = delete;
    std::string file(const std::string& name, const std::string& text) const
    {
        const std::string p = (path / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

// One catalogue line's fields as text, each right-aligned in its columns; by default SiO
// v=0 J=2-1 near 86243 MHz with three quantum numbers a state.
struct cat {
    std::string freq = "86243.4400";
    std::string err = "0.0100";
    std::string lgint = "-3.5000";
    std::string gup = "5";
    std::string tag = "44501";
    std::string qnfmt = "303";
    std::vector<std::string> upper = {"2", "1", "2"};
    std::vector<std::string> lower = {"1", "1", "1"};

    // The 80 columns: FREQ 1-13, ERR 14-21, LGINT 22-29, DR 30-31, ELO 32-41, GUP 42-44,
    // TAG 45-51, QNFMT 52-55, the upper state's numbers 56-67 and the lower's 68-79.
    [[nodiscard]] std::string text() const
    {
        std::string l;
        const auto put = [&l](const std::string& s, std::size_t w) {
            l += std::string(w > s.size() ? w - s.size() : 0, ' ') + s;
        };
        put(freq, 13);
        put(err, 8);
        put(lgint, 8);
        put("3", 2);
        put("12.3456", 10);
        put(gup, 3);
        put(tag, 7);
        put(qnfmt, 4);
        for (const auto* state : {&upper, &lower}) {
            for (std::size_t i = 0; i < 6; ++i)
                put(i < state->size() ? (*state)[i] : "", 2);
        }
        return l + " ";
    }
};

const char species[] = " 44501 SiO            1234 1.0000 2.0000\n"
                       " 27001 HCN              56 1.0000\n"
                       " 27001 HCN-again         1\n";  // the first of a tag counts

// The catalogue lines as setupfind must read them: each line, and the same line in the list
// form as setupfind must answer it ("" for a line that is skipped or bad), or the
// diagnostic after "setupfind: FILE:N: ".
struct catalogue_case {
    cat line;
    std::string as_list;
    std::string diagnostic;
};

TEST(setupfind_lists, reads_a_catalogue_by_column)
{
    std::string bad_cr = cat{}.text();
    bad_cr[60] = '\r';
    const catalogue_case cases[] = {
        {cat{}, "86243.44 SiO 2,1,2-1,1,1", ""},
        {cat{.freq = "86846.9850", .tag = "-44501"}, "86846.985 SiO 2,1,2-1,1,1", ""},  // a lab tag
        {cat{.freq = "88631.8470",
             .gup = "A1",
             .tag = "27501",
             .upper = {"A1", "0", "1"},
             .lower = {"9", "0", "9"}},
         "88631.847 27501 A1,0,1-9,0,9", ""},  // letters past the width; a tag the directory lacks
        {cat{.freq = "86243.4275"}, "86243.428 SiO 2,1,2-1,1,1", ""},  // ties to the even kHz
        {cat{.freq = "86243.4285"}, "86243.428 SiO 2,1,2-1,1,1", ""},
        {cat{.freq = "86243.4286"}, "86243.429 SiO 2,1,2-1,1,1", ""},
        {cat{.freq = "88631.8470", .tag = "27001", .qnfmt = "101", .upper = {"1"}, .lower = {"0"}},
         "88631.847 HCN 1-0", ""},
        {cat{.qnfmt = "x", .upper = {"5", "1"}, .lower = {"4", "0", "", "", "", "1"}},
         "86243.44 SiO 5,1,,,,-4,0,,,,1",
         ""},  // no count in QNFMT: up to the last number of either state
        {cat{.qnfmt = "1404", .upper = {"2", "1", "2", "A"}}, "86243.44 SiO 2,1,2,A-1,1,1,", ""},
        {cat{.freq = "96008.1234", .err = "123.4567", .lgint = "-10.1234"},
         "96008.123 SiO 2,1,2-1,1,1", ""},      // fields full to their width
        {cat{.freq = "97981.0050"}, "", ""},    // above the band: skipped
        {cat{.freq = "79000.0000"}, "", ""},    // below
        {cat{.freq = "1000000000.0"}, "", ""},  // too large to hold in kHz
        {cat{.freq = "79705.0000"}, "",
         "(SiO 2,1,2-1,1,1): 79705 MHz: no setup covers it; nearest is o3mm_be (79712-80224 "
         "MHz), 7 MHz away"},
        {cat{.freq = "8624x.4400"}, "",
         ": \"8624x.4400\": FREQ (columns 1-13) is not a number with a decimal point"},
        {cat{.freq = "862434400"}, "",
         ": \"862434400\": FREQ (columns 1-13) is not a number with a decimal point"},
        {cat{.freq = "0.0000"}, "",
         ": \"0.0000\": FREQ (columns 1-13) is not a positive frequency"},
        {cat{.err = "0.01x"}, "", ": \"0.01x\": ERR (columns 14-21) is not a number"},
        {cat{.lgint = "-3.5.0"}, "", ": \"-3.5.0\": LGINT (columns 22-29) is not a number"},
        {cat{.tag = "445O1"}, "", ": \"445O1\": TAG (columns 45-51) is not an integer"},
    };
    // The first line decides the form; comments and blank lines come between.
    std::string catalogue = "# SiO and HCN\n" + cases[0].line.text() + "\n\n";
    std::string list = cases[0].as_list + "\n";
    std::string diagnostics;
    const folder dir;
    const std::string path = (dir.path / "survey.cat").string();
    std::size_t number = 3;
    for (const catalogue_case& c : cases) {
        catalogue += c.line.text() + "\n  # between\n";
        number += 2;
        if (!c.as_list.empty())
            list += c.as_list + "\n";
        if (!c.diagnostic.empty())
            diagnostics += "setupfind: " + path + ":" + std::to_string(number - 1) +
                           (c.diagnostic[0] == ':' ? "" : " ") + c.diagnostic + "\n";
    }
    // A line cut short, and one with a carriage return inside, quoted whole as far as 64 bytes.
    const std::string short_line = cat{}.text().substr(0, 54);
    catalogue += short_line + "\n" + bad_cr + "\n";
    diagnostics += "setupfind: " + path + ":" + std::to_string(number + 1) + ": \"" + short_line +
                   "\": a catalogue line shorter than 55 columns\n";
    diagnostics += "setupfind: " + path + ":" + std::to_string(number + 2) + ": \"" +
                   bad_cr.substr(0, 60) + "\\015" + bad_cr.substr(61, 3) +
                   "\"...: carriage return inside the line\n";
    dir.file("survey.cat", catalogue);
    const std::string directory = dir.file("species.txt", species);

    const run_result r = run_program(SETUPFIND_PATH, "", stdout_to::capture,
                                     {"--tsv", "--lines=" + path, "--species=" + directory});
    const run_result want = run_program(SETUPFIND_PATH, list, stdout_to::capture, {"--tsv"});
    EXPECT_EQ(want.err, "");
    EXPECT_GT(want.out.size(), sizeof header);
    EXPECT_EQ(r.out, want.out);
    EXPECT_EQ(r.err, diagnostics);
    EXPECT_EQ(r.status, 2);
}

}  // namespace
