// setupfind's picture: how it splits a dense panel into rows of labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.hpp"

namespace {

// n lines a MHz apart from 86010.5 MHz, all in one setup, each named.
std::string close_lines(int n)
{
    std::string list;
    for (int i = 0; i < n; ++i)
        list += std::to_string(86010 + i) + ".5 L" + std::to_string(i) + "\n";
    return list;
}

// The "lines A to B of N, by frequency" headings of the picture's rows, in order.
std::vector<std::string> row_headings(const std::string& svg)
{
    std::vector<std::string> headings;
    for (std::size_t at = svg.find(">lines "); at != std::string::npos;
         at = svg.find(">lines ", at + 1))
        headings.push_back(svg.substr(at + 1, svg.find('<', at) - at - 1));
    return headings;
}

// At 320 px a row holds 23 labels: 23 lines take one row and no heading, 24 take two rows
// of 12, each with its heading.
TEST(setupfind_picture, splits_a_dense_panel_into_the_fewest_even_rows)
{
    const struct {
        int lines;
        std::vector<std::string> headings;
    } cases[] = {
        {23, {}},
        {24, {"lines 1 to 12 of 24, by frequency", "lines 13 to 24 of 24, by frequency"}},
        {47,
         {"lines 1 to 16 of 47, by frequency", "lines 17 to 32 of 47, by frequency",
          "lines 33 to 47 of 47, by frequency"}},
    };
    for (const auto& c : cases) {
        const run_result r = run_program(SETUPFIND_PATH, close_lines(c.lines), stdout_to::capture,
                                         {"--plan", "--svg", "--width=320"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(row_headings(r.out), c.headings) << c.lines << " lines";
    }
}

// The picture lists at most 1000 of the lines that no setup holds, and says how many it
// leaves out.
TEST(setupfind_picture, lists_at_most_1000_misses)
{
    const struct {
        int lines;
        std::size_t listed;
        std::string more;
    } cases[] = {
        {1000, 1000, ""},
        {1001, 1000, "The first 1000 of 1001 are listed; the diagnostics name them all."},
    };
    for (const auto& c : cases) {
        std::string list;
        for (int i = 0; i < c.lines; ++i)
            list += std::to_string(100000 + i) + " far\n";
        const run_result r = run_program(SETUPFIND_PATH, list, stdout_to::capture, {"--svg"});
        EXPECT_EQ(r.status, 1);
        std::size_t listed = 0;
        for (std::size_t at = r.out.find("class=\"miss\""); at != std::string::npos;
             at = r.out.find("class=\"miss\"", at + 1))
            ++listed;
        EXPECT_EQ(listed, c.listed) << c.lines << " lines";
        const std::size_t at = r.out.find("class=\"misses_more\"");
        EXPECT_EQ(at == std::string::npos ? ""
                                          : r.out.substr(r.out.find('>', at) + 1, c.more.size()),
                  c.more);
    }
}

}  // namespace
