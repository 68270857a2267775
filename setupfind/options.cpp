// setupfind's command line: GNU-style options, read into the settings of one run.
#include "options.hpp"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frequency.hpp"
#include "output.hpp"
#include "report.hpp"

namespace {

// Writes text to standard output and ends the run with status 0, or 2 if it cannot be
// written.
[[noreturn]] void answer(const char* text)
{
    write_stdout(program, text, std::strlen(text), status_trouble);
    flush_stdout(program, status_trouble);
    std::_Exit(0);
}

const char usage[] =
    "Usage: setupfind [OPTION]... [FREQUENCY]...\n"
    "Print the setups of the ORVA 3 mm receiver's catalogue that observe each sky\n"
    "FREQUENCY, best first, with where it falls in the IF.\n"
    "With no FREQUENCY, read a list from standard input: one frequency a line, then\n"
    "optionally blanks and the line's name.\n"
    "\n"
    "A FREQUENCY is digits with an optional decimal point and an optional unit, MHz (the\n"
    "default) or GHz: 86243, 86243.44, 86.24344GHz, \"86243.44 MHz\".\n"
    "\n"
    "  -m, --margin=MHZ       only setups that hold the frequency at least MHZ inside\n"
    "                         both edges\n"
    "  -v, --velocity=KM/S    the frequencies are rest frequencies of a source at this\n"
    "                         radial velocity (radio definition, positive receding;\n"
    "                         the Earth's motion is not corrected for)\n"
    "      --tsv              write tab-separated values for scripts\n"
    "      --help             display this help and exit\n"
    "      --version          output version information and exit\n"
    "\n"
    "Exit status is 0 if every frequency is covered, 1 if any is not, and 2 if trouble\n"
    "occurred.\n";

[[noreturn]] void bad_usage(const char* message)
{
    std::fprintf(stderr, "%s: %s\nTry 'setupfind --help' for more information.\n", program,
                 message);
    std::_Exit(status_trouble);
}

[[noreturn]] void bad_argument(const char* what, const char* arg, const char* why)
{
    char quoted[quoted_max];
    quote(quoted, arg, std::strlen(arg));
    char message[quoted_max + 96];
    std::snprintf(message, sizeof message, "%s %s: %s", what, quoted, why);
    bad_usage(message);
}

std::int64_t read_margin(const char* arg)
{
    const char* end = arg + std::strlen(arg);
    frequency f;
    const char* rest = nullptr;
    const char* unit = nullptr;
    const char* unit_end = nullptr;
    if (read_frequency(arg, end, f, rest, unit, unit_end) != number_status::ok || rest != end)
        bad_argument("margin", arg, "not a frequency");
    return f.khz;
}

bool is_long(const char* arg) { return arg[0] == '-' && arg[1] == '-'; }

// The long option word names (up to an '='), quoted as a bad-option message shows it.
void quote_option(char* q, const char* word) { quote(q, word, std::strcspn(word, "="), '\''); }

// Says why getopt_long did not take the option it returned '?' or ':' for.
[[noreturn]] void bad_option(int c, char** argv, const option* longopts)
{
    char quoted[quoted_max];
    char message[quoted_max + 96];
    // A long option, and a short one ending its word, has had its word counted in optind.
    const char* word = argv[optind - 1];
    if (c == ':' && is_long(word)) {
        quote_option(quoted, word);
        std::snprintf(message, sizeof message, "option %s requires an argument", quoted);
    } else if (c == ':') {
        const char letter = static_cast<char>(optopt);
        quote(quoted, &letter, 1, '\'');
        std::snprintf(message, sizeof message, "option requires an argument -- %s", quoted);
    } else if (optopt >= 256) {  // the value of a long option that takes no argument
        quote_option(quoted, word);
        std::snprintf(message, sizeof message, "option %s doesn't allow an argument", quoted);
    } else if (optopt == 0) {  // an unknown long option, or the start of several
        quote_option(quoted, word);
        const std::size_t n = std::strcspn(word + 2, "=");
        int matches = 0;
        for (const option* o = longopts; o->name != nullptr; ++o)
            matches += std::strncmp(o->name, word + 2, n) == 0 ? 1 : 0;
        if (matches > 1)
            std::snprintf(message, sizeof message, "option %s is ambiguous", quoted);
        else
            std::snprintf(message, sizeof message, "unrecognized option %s", quoted);
    } else {
        const char letter = static_cast<char>(optopt);
        quote(quoted, &letter, 1, '\'');
        std::snprintf(message, sizeof message, "invalid option -- %s", quoted);
    }
    bad_usage(message);
}

void read_options_into(int argc, char** argv, settings& s)
{
    // Values from 256 up are long options without a short form.
    enum { opt_tsv = 256, opt_help, opt_version };
    static const option longopts[] = {
        {"margin", required_argument, nullptr, 'm'},
        {"velocity", required_argument, nullptr, 'v'},
        {"tsv", no_argument, nullptr, opt_tsv},
        {"help", no_argument, nullptr, opt_help},
        {"version", no_argument, nullptr, opt_version},
        {nullptr, 0, nullptr, 0},
    };
    for (;;) {
        // The leading ':' keeps getopt quiet: bad_option's messages name the program, not
        // argv[0], and escape what was typed.
        const int c = getopt_long(argc, argv, ":m:v:", longopts, nullptr);
        switch (c) {
        case -1:
            return;
        case 'm':
            s.margin_khz = read_margin(optarg);
            break;
        case 'v':
            s.has_velocity = true;
            switch (read_velocity(optarg, s.velocity)) {
            case velocity_status::ok:
                break;
            case velocity_status::bad_syntax:
                bad_argument("velocity", optarg, "not a number of km/s");
            case velocity_status::too_fast:
                bad_argument("velocity", optarg, "at or beyond the speed of light");
            }
            break;
        case opt_tsv:
            s.tsv = true;
            break;
        case opt_help:
            answer(usage);
        case opt_version:
            answer("setupfind (orvatools) " ORVA_VERSION "\n"
                   "Copyright (c) 2026 the orvatools authors.\n"
                   "License: MIT <https://opensource.org/license/mit>.\n");
        default:
            bad_option(c, argv, longopts);
        }
    }
}

}  // namespace

void read_options(int argc, char** argv, settings& s) { read_options_into(argc, argv, s); }
