// numecho held in a dialogue, on a terminal and on pipes: each prompt and echo must arrive
// before the program waits for the next line.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "run_program.hpp"

namespace {

const std::string prompt = " a many-digit number to 15 dig\n";

// Reads from fd until seen contains want; false if the program writes nothing
// for ten seconds or closes its end first.
bool read_until(int fd, std::string& seen, const std::string& want)
{
    while (seen.find(want) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0)
            return false;
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        seen.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

void type(int fd, const std::string& text)
{
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// The exit status of pid, or -1 if it has not ended within ten seconds (it is then killed).
int exit_status(pid_t pid)
{
    int status = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Types two numbers, each only once what comes before it has been shown;
// newline is how the program's newlines arrive.
void hold_dialogue(int to_program, int from_program, const std::string& newline)
{
    const std::string shown_prompt = prompt.substr(0, prompt.size() - 1) + newline;
    std::string seen;
    EXPECT_TRUE(read_until(from_program, seen, shown_prompt)) << seen;
    seen.clear();
    type(to_program, "123\n");
    EXPECT_TRUE(read_until(from_program, seen, "          0.123" + newline + shown_prompt)) << seen;
    seen.clear();
    type(to_program, "2.1\n");
    EXPECT_TRUE(read_until(from_program, seen, "          2.100          2.100" + newline)) << seen;
}

// Starts numecho on a new pseudo-terminal whose master end goes to fd; -1 if it cannot.
pid_t start_on_a_terminal(int& fd)
{
    const pid_t pid = forkpty(&fd, nullptr, nullptr, nullptr);
    if (pid == 0) {
        exec_program(NUMECHO_PATH);
    }
    return pid;
}

TEST(numecho_dialogue_live, on_a_terminal)
{
    int fd = -1;
    const pid_t pid = start_on_a_terminal(fd);
    ASSERT_GE(pid, 0);
    // The terminal turns each newline the program writes into CR LF.
    hold_dialogue(fd, fd, "\r\n");
    EXPECT_EQ(exit_status(pid), 0);
    close(fd);
}

// The terminal's end-of-file key (Ctrl-D) first ends a line typed without a newline, then
// ends the input: the second number is then missing at once, with no third Ctrl-D.
TEST(numecho_dialogue_live, end_of_input_on_a_terminal_is_final)
{
    int fd = -1;
    const pid_t pid = start_on_a_terminal(fd);
    ASSERT_GE(pid, 0);
    std::string seen;
    EXPECT_TRUE(read_until(fd, seen, prompt.substr(0, prompt.size() - 1))) << seen;
    type(fd, "1.5\x04\x04");
    EXPECT_TRUE(read_until(fd, seen, "numecho: second number: end of input: no number given\r\n"))
        << seen;
    EXPECT_EQ(exit_status(pid), 1);
    close(fd);
}

// On pipes standard output is fully buffered, so only an explicit flush shows a prompt.
TEST(numecho_dialogue_live, on_pipes)
{
    int in[2];
    int out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        exec_program(NUMECHO_PATH);
    }
    close(in[0]);
    close(out[1]);
    hold_dialogue(in[1], out[0], "\n");
    close(in[1]);
    EXPECT_EQ(exit_status(pid), 0);
    close(out[0]);
}

}  // namespace
