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
#include "setup_file.hpp"
#include "sky_shift.hpp"
#include "sources.hpp"
#include "table_writer.hpp"

namespace {

setup_table table;
settings run;

// The table's header, in text mode after a "# " line for each source's correction.
void begin_rows()
{
    begin_table(table, run.tsv, isatty(STDIN_FILENO) == 1, run.sources_file != nullptr);
    for (int k = 0; k < shift_count(); ++k) {
        if (const char* comment = frame_comment(k))
            write_comment(comment);
    }
    write_table_header();
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // rows leave through the table's own buffer
    read_options(argc, argv, run);
    if (run.sources_file != nullptr)
        read_sources(run.sources_file);
    load_setups(table);
    if (run.setups_file != nullptr)
        read_setup_file(run.setups_file, table);
    begin_sky_shift(run);
    begin_line_lists(run);
    // On a terminal each line's answer is shown before the next line is read.
    if (!run.svg && !run.entries)
        begin_rows();
    begin_answers(run, table);
    answer_line_files();
    if (optind == argc && run.nline_files == 0)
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
