// Runs a built program as a child process with given standard input and a chosen standard output.
#pragma once

#include <string>
#include <vector>

enum class stdout_to {
    capture,              // a file read back into run_result::out
    dev_full,             // /dev/full: every write fails with ENOSPC
    closed,               // descriptor 1 closed
    broken_pipe,          // a pipe whose read end is closed, SIGPIPE ignored
    broken_pipe_default,  // the same with SIGPIPE at its default action
    file_of_80_bytes,     // captured, but the process may write no file past 80 bytes
                          // (RLIMIT_FSIZE), SIGXFSZ ignored so that the write fails
    hung_up_terminal,     // a pseudo-terminal whose master end is closed: writes fail (EIO)
    records,              // a SOCK_SEQPACKET socket, each write(2) one record: captured, and
                          // run_result::writes counts them
    with_stderr,          // captured in one file with standard error, as `2>&1` does
};

enum class stdin_from {
    text,       // the input given
    closed,     // descriptor 0 closed
    directory,  // the root directory, which read(2) refuses
    pipe,       // the input given, through a pipe: it cannot be read twice
};

struct run_result {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or 128 + signal number
    int writes = 0;   // stdout_to::records: the write(2) calls that made up out
};

// The programs the tests start: this build's own, whose paths the build defines, or those of
// another build named at run time by ORVA_TESTED_SETUPGEN, ORVA_TESTED_NUMECHO and
// ORVA_TESTED_SETUPFIND, under the emulator that ORVA_TESTED_EMULATOR names. So one native
// build of these tests can test a cross or WebAssembly build's programs.
const char* tested_program(const char* variable, const char* built);
#define SETUPGEN_PATH tested_program("ORVA_TESTED_SETUPGEN", SETUPGEN_BUILT)
#define NUMECHO_PATH tested_program("ORVA_TESTED_NUMECHO", NUMECHO_BUILT)
#define SETUPFIND_PATH tested_program("ORVA_TESTED_SETUPFIND", SETUPFIND_BUILT)

// In a child process: becomes the program at path with the arguments given, under the
// emulator of a cross build or the one ORVA_TESTED_EMULATOR names; exits with status 127 if
// it cannot.
[[noreturn]] void exec_program(const std::string& path, const std::vector<std::string>& args = {});

run_result run_program(const std::string& path, const std::string& input,
                       stdout_to where = stdout_to::capture,
                       const std::vector<std::string>& args = {},
                       stdin_from from = stdin_from::text);

// A file holding text, removed with the object: a list, a sources or a setup file that a run
// reads by its name.
class temp_file {
public:
    explicit temp_file(const std::string& text);
    ~temp_file();
    temp_file(const temp_file&) = delete;
    temp_file& operator=(const temp_file&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};
