// numecho on a terminal: each prompt and the first echo show before the program waits for input.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Reads from the terminal until seen contains want; false if the program
// stops writing for ten seconds or closes the terminal first.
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

TEST(numecho_terminal, shows_each_prompt_before_reading)
{
    int fd = -1;
    const pid_t pid = forkpty(&fd, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(NUMECHO_PATH, NUMECHO_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }

    // The terminal turns each newline the program writes into CR LF.
    std::string seen;
    EXPECT_TRUE(read_until(fd, seen, " a many-digit number to 15 dig\r\n")) << seen;
    seen.clear();
    type(fd, "123\n");
    EXPECT_TRUE(read_until(fd, seen, "          0.123\r\n a many-digit number to 15 dig\r\n"))
        << seen;
    seen.clear();
    type(fd, "2.1\n");
    EXPECT_TRUE(read_until(fd, seen, "          2.100          2.100\r\n")) << seen;

    int status = 0;
    waitpid(pid, &status, 0);
    close(fd);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
