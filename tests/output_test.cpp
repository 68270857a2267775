// The diagnostic that ends a failed run: its one line on standard error, its status, and how
// a long message is cut or carried whole.
#include "output.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

#if GTEST_HAS_DEATH_TEST

TEST(fail, writes_one_line_and_exits_with_the_status)
{
    EXPECT_EXIT(fail("prog", "it went wrong", 3), testing::ExitedWithCode(3),
                testing::Eq("prog: it went wrong\n"));
}

// Longer than any block the text is collected in: it still arrives whole and in order.
TEST(fail, carries_a_long_message_whole)
{
    std::string message;
    for (int i = 0; message.size() < 20000; ++i)
        message += std::to_string(i) + ' ';
    EXPECT_EXIT(fail("prog", message.c_str(), 1), testing::ExitedWithCode(1),
                testing::Eq("prog: " + message + "\n"));
}

TEST(fail_errno, adds_the_reason_or_says_the_stream_failed)
{
    EXPECT_EXIT(fail_errno("prog", "write error", ENOSPC, 2), testing::ExitedWithCode(2),
                testing::Eq(std::string("prog: write error: ") + std::strerror(ENOSPC) + "\n"));
    EXPECT_EXIT(fail_errno("prog", "write error", 0), testing::ExitedWithCode(1),
                testing::Eq("prog: write error: stream in error state\n"));
}

// "what: reason" keeps its first 8191 bytes, so that a name too long to show is cut.
TEST(fail_errno, cuts_what_and_reason_to_8191_bytes)
{
    const std::string what(8189, 'n');
    EXPECT_EXIT(fail_errno("prog", what.c_str(), ENOENT), testing::ExitedWithCode(1),
                testing::Eq("prog: " + what + ": " + "\n"));
    const std::string longer(9000, 'n');
    EXPECT_EXIT(fail_errno("prog", longer.c_str(), ENOENT), testing::ExitedWithCode(1),
                testing::Eq("prog: " + longer.substr(0, 8191) + "\n"));
    const std::string shorter(8187, 'n');
    EXPECT_EXIT(
        fail_errno("prog", shorter.c_str(), ENOENT), testing::ExitedWithCode(1),
        testing::Eq("prog: " + shorter + ": " + std::string(std::strerror(ENOENT), 2) + "\n"));
}

#else

TEST(fail, writes_one_line_and_exits_with_the_status) { GTEST_SKIP() << "no death tests here"; }

#endif

}  // namespace
