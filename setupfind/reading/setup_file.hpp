// A setup file: catalogue entries, as setupgen writes them or as --entries does, naming the
// setups a run may use. Each entry must be the catalogue's entry of its name, keyword by
// keyword and value by value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cells.hpp"
#include "entry.hpp"
#include "setups.hpp"

// One keyword = value, value... of an entry, pointing into the line it stands on.
inline constexpr int max_values = 8;  // values kept; more are counted
struct setup_statement {
    const char* keyword;
    std::size_t keyword_len;
    const char* values;  // from the first value to the end of the last
    std::size_t values_len;
    int nvalues;
    const char* value[max_values];
    std::size_t value_len[max_values];
};

// Whether two values of a statement are the same: numbers of one value (79712., 79712.0,
// 7.9712e4 and 7.9712D4; 0 and -0.0), or else the same text.
bool same_value(const char* a, std::size_t an, const char* b, std::size_t bn);

// The check of a setup file, line by line.
inline constexpr int max_keywords = 16;
inline constexpr std::size_t why_max = 4 * quoted_max;
struct setup_check {
    const setup_table* table;
    std::uintmax_t line;        // lines checked so far
    bool open;                  // inside an entry, after its Name
    bool bad;                   // the open entry is bad already: the rest of it is not compared
    bool stray;                 // what is open is bad text outside an entry, up to a Name or ' /'
    int entry;                  // the setup of the open entry, or -1 for an unknown name
    std::uintmax_t entry_line;  // where the open entry begins
    char expected_text[entry_max];  // the catalogue's entry of the open setup, as statements
    setup_statement expected[max_keywords];
    int nexpected;
    bool seen[max_keywords];
    bool chosen[max_setups];                 // the setups of t that the file holds
    std::uintmax_t chosen_line[max_setups];  // where each begins
    int nchosen;
    std::uintmax_t why_line;  // the line a failure names (0: the file as a whole)
    char why[why_max];
};

// Begins checking a file against the catalogue's entries of the setups of t.
void begin_setup_check(setup_check& c, const setup_table& t);

// Checks the next line, without its line ending; cut says that it went on past len bytes.
// Returns why the line is bad, or nullptr.
const char* check_setup_line(setup_check& c, const char* text, std::size_t len, bool cut);

// After the last line: why the file is bad as a whole (it ends inside an entry, or holds
// none), or nullptr.
const char* end_setup_check(setup_check& c);

// Reads and checks the whole setup file at path, then keeps in t only the setups it holds. A
// bad file ends the run with status 2 before anything is answered, after a diagnostic
// `FILE:N: why` for each bad line.
void read_setup_file(const char* path, setup_table& t);
