// numecho held in a dialogue, on a terminal and on pipes: each prompt and echo must arrive
// before the program waits for the next line.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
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

// The system call that pid is blocked in, as /proc shows it (its number, arguments, stack and
// program counter), if it is a read of standard input; "" otherwise.
std::string reading_stdin(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string call;
    std::getline(file, call);
    std::istringstream words(call);
    std::string number;
    unsigned long fd = 1;
    words >> number >> std::hex >> fd;
    return words && number != "running" && fd == 0 ? call : "";
}

// Waits until pid is blocked reading standard input in another call than before (a read
// with other arguments, or any read if before is ""); returns what reading_stdin shows, or
// "" after ten seconds.
std::string wait_for_next_read(pid_t pid, const std::string& before)
{
    for (int tries = 0; tries < 10000; ++tries) {
        std::string call = reading_stdin(pid);
        if (!call.empty() && call != before)
            return call;
        usleep(1000);
    }
    return "";
}

// What fd shows until it has been silent for a tenth of a second: time enough for the
// terminal to pass on what the program has written.
std::string drain(int fd)
{
    std::string seen;
    pollfd p{fd, POLLIN, 0};
    char buf[256];
    for (ssize_t n = 0; poll(&p, 1, 100) > 0 && (n = read(fd, buf, sizeof buf)) > 0;)
        seen.append(buf, static_cast<std::size_t>(n));
    return seen;
}

// A number typed without Enter, then the end-of-file key (Ctrl-D) twice, one key at a time.
// The first Ctrl-D only hands the typed bytes to numecho, which shows nothing and reads on;
// the second ends the input, so the bytes are the last line: numecho echoes the number, and
// a second number is missing at once, with no third Ctrl-D.
TEST(numecho_dialogue_live, end_of_input_on_a_terminal_is_final)
{
    int fd = -1;
    const pid_t pid = start_on_a_terminal(fd);
    ASSERT_GE(pid, 0);
    const std::string shown_prompt = prompt.substr(0, prompt.size() - 1) + "\r\n";
    std::string screen;
    EXPECT_TRUE(read_until(fd, screen, shown_prompt)) << screen;
    const std::string first_read = wait_for_next_read(pid, "");
    ASSERT_NE(first_read, "") << "numecho never read its terminal";
    // Until a line ends the terminal keeps what is typed, only showing it.
    std::string typed;
    for (const char* key : {"1", ".", "5"}) {
        type(fd, key);
        typed += key;
        EXPECT_TRUE(read_until(fd, screen, shown_prompt + typed)) << screen;
    }
    EXPECT_EQ(screen, shown_prompt + "1.5");

    type(fd, "\x04");
    EXPECT_NE(wait_for_next_read(pid, first_read), "") << "numecho did not read on";
    screen += drain(fd);
    EXPECT_EQ(screen, shown_prompt + "1.5");

    type(fd, "\x04");
    const std::string last = "numecho: second number: end of input: no number given\r\n";
    EXPECT_TRUE(read_until(fd, screen, last)) << screen;
    EXPECT_EQ(exit_status(pid), 1);
    EXPECT_EQ(screen, shown_prompt + "1.5          1.500\r\n" + shown_prompt + last);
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
