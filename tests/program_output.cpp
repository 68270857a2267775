// What the program tests read out of the programs' output: setupgen's entries by the lines that
// carry their name and frequencies, and TSV rows split at tabs.
#include "program_output.hpp"

#include <cstdio>
#include <sstream>

#include "run_program.hpp"

namespace {

std::vector<setupgen_entry> read_setupgen_catalogue()
{
    const run_result r = run_program(SETUPGEN_PATH, "");
    std::istringstream in(r.out);
    std::vector<setupgen_entry> all;
    std::string line;
    char name[16];
    long a = 0;
    long b = 0;
    while (std::getline(in, line)) {
        if (std::sscanf(line.c_str(), "Name = %15s", name) == 1) {
            all.emplace_back();
            all.back().name = name;
        }
        all.back().text += line + "\n";
        if (std::sscanf(line.c_str(), "  rf1 = %ld.", &a) == 1)
            all.back().rf1 = a * 1000;
        else if (std::sscanf(line.c_str(), "  rf2 = %ld.", &a) == 1)
            all.back().rf2 = a * 1000;
        else if (std::sscanf(line.c_str(), "  pol = RCP, LCP lo1 = %ld.", &a) == 1)
            all.back().lo1 = a * 1000;
        else if (std::sscanf(line.c_str(), "  ! First IF = %ld. to %ld.", &a, &b) == 2)
            all.back().if1low = a * 1000;
    }
    return all;
}

}  // namespace

const std::vector<setupgen_entry>& setupgen_catalogue()
{
    static const std::vector<setupgen_entry> all = read_setupgen_catalogue();
    return all;
}

std::vector<std::string> tsv_fields(const std::string& row)
{
    std::vector<std::string> f;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, '\t');)
        f.push_back(cell);
    return f;
}

std::vector<std::vector<std::string>> tsv_rows(const std::string& out)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(out);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line))
        rows.push_back(tsv_fields(line));
    return rows;
}
