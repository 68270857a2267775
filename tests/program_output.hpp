// What the program tests read out of the programs' output: setupgen's catalogue entries and the
// rows of setupfind's tab-separated answers.
#pragma once

#include <string>
#include <vector>

// An entry of the catalogue as setupgen prints it: its name, its lines as printed, and its
// frequencies in kHz.
struct setupgen_entry {
    std::string name;
    std::string text;
    long rf1 = 0;
    long rf2 = 0;
    long lo1 = 0;
    long if1low = 0;  // where the First IF starts
};

// setupgen's catalogue in its order; setupgen runs once for the whole test program.
const std::vector<setupgen_entry>& setupgen_catalogue();

// The fields of a TSV row.
std::vector<std::string> tsv_fields(const std::string& row);

// The rows of a TSV answer, each split into its fields, without the header.
std::vector<std::vector<std::string>> tsv_rows(const std::string& out);
