// The numbered-line reader under each rule for the lines it passes over: which lines come
// back, their numbers, and the cut and stray carriage return it tells apart.
#include "numbered_lines.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each line that next gives for a file holding text: "N: text", then " cut" or " cr".
std::vector<std::string> lines_of(const std::string& text, passed_over skip)
{
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    EXPECT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    std::vector<char> block(input_block);
    numbered_lines lines(fileno(f), block.data(), block.size(), skip);
    std::vector<std::string> got;
    numbered_line l{};
    while (lines.next(l) == line_status::line) {
        std::string shown = std::to_string(l.number) + ": " + std::string(l.text, l.len);
        got.push_back(shown.substr(0, 20) + (l.cut ? " cut" : "") + (l.stray_cr ? " cr" : ""));
    }
    std::fclose(f);
    return got;
}

TEST(numbered_lines, passes_over_the_lines_that_say_nothing)
{
    const std::string blanks(line_kept, ' ');
    const std::string text = "a\n"
                             "\n"
                             " \t\n"
                             "# comment\n"
                             "  #x\n"
                             "b\r\n"     // the carriage return ends the line
                             "c\rd\n" +  // this one does not
                             blanks +
                             "x\n" +              // text past the kept bytes
                             blanks + "  \t\n" +  // blanks past them: no content
                             "#" + blanks + "x\n" + "e" + std::string(line_kept, 'y') + "\n" + "f" +
                             std::string(line_kept, ' ') + "\r \r\n" + "last";
    const std::string kept_blanks = "8: " + std::string(17, ' ');
    const std::string blank_9 = "9: " + std::string(17, ' ');
    const std::string long_e = "11: e" + std::string(15, 'y');
    const std::string blank_f = "12: f" + std::string(15, ' ');
    const std::vector<std::string> every = {
        "1: a",          "2: ",
        "3:  \t",        "4: # comment",
        "5:   #x",       "6: b",
        "7: c\rd cr",    kept_blanks + " cut",
        blank_9,         "10: #" + std::string(15, ' ') + " cut",
        long_e + " cut", blank_f + " cut cr",
        "13: last"};
    EXPECT_EQ(lines_of(text, passed_over::none), every);
    EXPECT_EQ(lines_of(text, passed_over::blank_text),
              (std::vector<std::string>{"1: a", "4: # comment", "5:   #x", "6: b", "7: c\rd cr",
                                        "10: #" + std::string(15, ' ') + " cut", long_e + " cut",
                                        blank_f + " cut cr", "13: last"}));
    EXPECT_EQ(lines_of(text, passed_over::blank_and_comments),
              (std::vector<std::string>{"1: a", "6: b", "7: c\rd cr", kept_blanks + " cut",
                                        long_e + " cut", blank_f + " cut cr", "13: last"}));
}

}  // namespace
