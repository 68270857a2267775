// The line reader on standard input: a read that a signal interrupts is tried again.
#include "line_reader.hpp"

#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

// In a child process: standard input becomes a pipe whose line arrives only after
// SIGALRM, whose handler does not restart system calls, has interrupted the read.
// Exits 0 when the line is read all the same.
[[noreturn]] void read_line_through_a_signal()
{
    int fds[2];
    if (pipe(fds) != 0 || dup2(fds[0], STDIN_FILENO) < 0)
        _exit(2);
    if (fork() == 0) {
        usleep(300000);
        _exit(write(fds[1], "1.5\n", 4) == 4 ? 0 : 1);
    }
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigaction(SIGALRM, &action, nullptr);
    itimerval alarm_in{};
    alarm_in.it_value.tv_usec = 50000;
    setitimer(ITIMER_REAL, &alarm_in, nullptr);

    char field[number_field_width];
    std::size_t len = 0;
    const line_status status = read_line(field, len);
    _exit(status == line_status::line && len == 3 && std::memcmp(field, "1.5", 3) == 0 ? 0 : 1);
}

TEST(line_reader, retries_a_read_interrupted_by_a_signal)
{
    EXPECT_EXIT(read_line_through_a_signal(), testing::ExitedWithCode(0), "");
}

}  // namespace
