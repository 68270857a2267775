// A line's label, "name (source, note)", as the picture, the setup file's comments and the
// diagnostics name a line: one builder, the style of its texts a parameter.
#pragma once

#include <cstddef>
#include <cstdint>

// A piece of a label: bytes from the input (a line's or a source's name), shown in the
// label's style, or the program's own text (a margin, a line's place), copied as it is.
struct label_part {
    const char* text;  // nullptr: not given
    std::size_t len;
    bool typed;
};

// The lead, then the asides that are given in parentheses, joined by ", ". A blank stands
// before the parenthesis after a lead that is not empty, and with blank_when_unnamed after
// an empty one too. Nothing follows the lead when no aside is given.
struct line_label {
    label_part lead;
    label_part asides[2];
    bool blank_when_unnamed;
};

// terminal: typed texts as put_shown_text shows them (the picture, the setup file);
// diagnostic: as quote shows them bare, each cut after quote_max bytes.
enum class label_style { terminal, diagnostic };

// A line without a name is named by its rest frequency, "86243.44 MHz".
struct rest_name {
    char text[32];
};
rest_name name_of_rest(std::int64_t rest_khz);

// The lead of a line's label: its name (typed), or rest's text when it has none.
label_part line_lead(const char* name, std::size_t len, const rest_name& rest);

// Appends the label; needs room for 4 * (the typed bytes) + the rest + 16 bytes. Returns the
// end (with diagnostic, where a NUL stands).
char* put_label(char* out, const line_label& l, label_style style);
