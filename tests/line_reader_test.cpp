// The line reader over a file descriptor: lines ending at block boundaries, and reads that a
// signal interrupts.
#include "line_reader.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

// A file holding text, read from its start.
struct text_file {
    std::FILE* f;
    explicit text_file(const std::string& text) : f(std::tmpfile())
    {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fflush(f);
        lseek(fileno(f), 0, SEEK_SET);
    }
    ~text_file() { std::fclose(f); }
    text_file(const text_file&) = delete;
    text_file& operator=(const text_file&) = delete;
    int fd() const { return fileno(f); }
};

// Expects the next line read to be want.
void expect_line(line_reader& in, const std::string& want)
{
    char field[number_field_width];
    std::size_t len = 0;
    ASSERT_EQ(in.read_line(field, len), line_status::line) << "want \"" << want << '"';
    EXPECT_EQ(std::string(field, len), want);
}

void expect_end(line_reader& in)
{
    char field[number_field_width];
    std::size_t len = 0;
    EXPECT_EQ(in.read_line(field, len), line_status::end_of_input);
}

// With a 16-byte block, a line whose end (its newline, or the end of input) falls at
// offset -2, -1, 0 or +1 of the boundary after the second block; a first line of
// blanks puts it there. Each line is either 14 characters, so that with CR LF its
// carriage return is the field's 15th byte, or cut after 15 characters, the 15th
// being a carriage return that belongs to the field since the line goes on.
TEST(line_reader, reads_lines_ending_around_a_block_boundary)
{
    constexpr std::size_t block_size = 16;
    constexpr std::size_t boundary = 2 * block_size;
    const std::string short_line = "-1234567.89E+1";
    const std::string cut_line = "-1234567.89E+1\rxyz";
    const struct {
        const char* name;
        const char* ending;
    } endings[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"end of input", ""}};

    for (const std::string* line : {&short_line, &cut_line}) {
        for (const auto& ending : endings) {
            for (const std::size_t end_at : {boundary - 2, boundary - 1, boundary, boundary + 1}) {
                const std::string terminated = *line + ending.ending;
                const bool at_end = terminated == *line;
                // end_at is the line's end: its newline, or the end of input just after it.
                const std::size_t line_at =
                    end_at - (at_end ? line->size() : terminated.size() - 1);
                const std::string first(line_at - 1, ' ');
                const std::string next = at_end ? "" : "2.5\n";
                std::string trace = line == &short_line ? "short" : "cut";
                trace.append(" line, ").append(ending.name).append(", offset ");
                trace.append(end_at < boundary ? "-" : "+")
                    .append(
                        std::to_string(end_at < boundary ? boundary - end_at : end_at - boundary));
                SCOPED_TRACE(trace);

                std::string text = first;
                text.append("\n").append(terminated).append(next);
                const text_file file(text);
                char block[block_size];
                line_reader in(file.fd(), block, sizeof block);
                expect_line(in, first.substr(0, number_field_width));
                expect_line(in, line->substr(0, number_field_width));
                if (!at_end)
                    expect_line(in, "2.5");
                expect_end(in);
                expect_end(in);
            }
        }
    }
}

std::atomic<bool> signalled{false};

void note_signal(int /*signal*/) { signalled = true; }

// Waits until thread tid is blocked in read(fd, ..., size) as /proc shows it: known by its
// arguments, not by its number, which the host of an emulator may number otherwise. False
// after ten seconds.
bool wait_until_reading(pid_t tid, int fd, std::size_t size)
{
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/syscall";
    for (int tries = 0; tries < 10000; ++tries) {
        std::ifstream file(path);
        std::string number;
        unsigned long args[3] = {};
        file >> number >> std::hex >> args[0] >> args[1] >> args[2];
        if (file && number != "running" && args[0] == static_cast<unsigned long>(fd) &&
            args[2] == size)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A signal whose handler does not restart system calls reaches the reader while it is
// blocked in read(2) on an empty pipe; the line written after it must still be read.
TEST(line_reader, retries_a_read_interrupted_by_a_signal)
{
    struct sigaction action {};
    action.sa_handler = note_signal;  // no SA_RESTART: read(2) fails with EINTR
    struct sigaction old {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);
    signalled = false;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);

    std::atomic<pid_t> tid{0};
    line_status status = line_status::read_error;
    char field[number_field_width];
    std::size_t len = 0;
    char block[16];
    std::thread reader([&] {
        tid = gettid();
        line_reader in(fds[0], block, sizeof block);
        status = in.read_line(field, len);
    });
    while (tid == 0)
        std::this_thread::yield();
    const bool reading = wait_until_reading(tid, fds[0], sizeof block);
    if (reading) {
        pthread_kill(reader.native_handle(), SIGUSR1);
        // The handler runs only once read(2) has returned, failing with EINTR.
        while (!signalled)
            std::this_thread::yield();
        EXPECT_EQ(write(fds[1], "1.5\n", 4), 4);
    }
    close(fds[1]);
    reader.join();
    close(fds[0]);
    sigaction(SIGUSR1, &old, nullptr);

    ASSERT_TRUE(reading) << "the reader never blocked in read(2)";
    ASSERT_EQ(status, line_status::line);
    EXPECT_EQ(std::string(field, len), "1.5");
}

}  // namespace
