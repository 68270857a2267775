// setupfind: which setups of the catalogue observe a sky frequency, and where it falls in the IF.
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "answer.hpp"
#include "line_lists.hpp"
#include "lookup.hpp"
#include "options.hpp"
#include "output.hpp"
#include "report.hpp"
#include "sky_shift.hpp"
#include "table_writer.hpp"

namespace {

setup_table table;
settings run;

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // rows leave through the table's own buffer
    read_options(argc, argv, run);
    load_setups(table);
    begin_sky_shift(run);
    const bool no_list = optind == argc && run.nline_files == 0;
    bool reads_stdin = no_list;
    for (int i = optind; i < argc; ++i)
        reads_stdin = reads_stdin || std::strcmp(argv[i], "-") == 0;
    for (int i = 0; i < run.nline_files; ++i)
        reads_stdin = reads_stdin || std::strcmp(run.line_files[i], "-") == 0;
    begin_line_lists(run, reads_stdin);
    // On a terminal each line's answer is shown before the next line is read.
    if (!run.svg)
        begin_table(table, run.tsv, isatty(STDIN_FILENO) == 1, line_lists_comment(frame_comment()));
    begin_answers(run, table);
    answer_line_files();
    if (no_list)
        answer_standard_input();
    for (int i = optind; i < argc; ++i) {
        if (std::strcmp(argv[i], "-") == 0)
            answer_standard_input();
        else
            answer_operand(argv[i], std::strlen(argv[i]));
    }
    finish_answers();
    end_line_lists();
    flush_rows();
    flush_stdout(program, status_trouble);
    return run_status();
}
