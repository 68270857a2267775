// The table as astropy's ECSV 1.0: the TSV's rows, held until the end of the run, after a
// YAML header that gives each column its type and unit and holds the run's comments.
#pragma once

#include <cstddef>

// Whether the table is written as ECSV; on, the TSV rows are handed to ecsv_take.
void begin_ecsv();
bool ecsv_on();

// Takes TSV text, the header line first, then the rows; every line ends in a newline.
void ecsv_take(const char* text, std::size_t n);

// Takes a line of the run that text mode writes as "# text", for the table's meta.
void ecsv_comment(const char* text);

// Writes the table: the header naming each column of the TSV header, its comments and then
// every row, each field space-separated and quoted where it holds a blank or a quote, or is
// empty (a missing value). Ends the program with status 2 if memory runs out.
void end_ecsv();
