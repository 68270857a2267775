// The setup catalogue as the built program writes it: layout, selection and order of the entries.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.hpp"

namespace {

// The synthesizer tables in tenths of a GHz; candidate o3mm_<j><k> pairs
// wlo1 entry j (a to l) with wlo2 entry k (a to k).
const int wlo1_tenths[12] = {109, 111, 114, 116, 119, 121, 124, 126, 129, 131, 134, 136};
const int wlo2_tenths[11] = {114, 116, 119, 124, 126, 129, 134, 136, 139, 144, 146};

struct entry {
    std::string name;
    std::string rf1_line;
    std::string rf2_fields;  // the rf2 line up to its two values; syn(1) follows
    long rf1 = 0;
    long rf2 = 0;
    long lo1 = 0;
    long if1low = 0;
    long if1high = 0;
    std::string syn1;
    std::string syn3;
    int j = 0;  // 0-based table positions taken from the name
    int k = 0;
};

// What the rules give in exact decimal arithmetic, before any rounding.
long exact_rflow(int j, int k) { return 600L * wlo1_tenths[j] + 100L * wlo2_tenths[k] + 512; }
long exact_if1low(int k) { return 100L * wlo2_tenths[k] + 512; }

std::string tenths_text(int t) { return std::to_string(t / 10) + "." + std::to_string(t % 10); }

class catalogue : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        result = new run_result(run_program(SETUPGEN_PATH, ""));
        parse(result->out);
    }
    static void TearDownTestSuite()
    {
        delete result;
        result = nullptr;
    }

    static void parse(const std::string& text)
    {
        static const std::regex layout[6] = {
            std::regex(R"(Name = (o3mm_([a-l])([a-k]))  Station = ORVA   Priority = 0)"),
            std::regex(R"(  rf1    = ( *[0-9]+\.), \1   ifname = B,    D)"),
            std::regex(
                R"(  rf2    = ( *[0-9]+\.), \1   fe    = '3mm', '3mm'    syn\(1\) = ([0-9]{2}\.[0-9]))"),
            std::regex(
                R"(  pol    =   RCP,   LCP    lo1    = ( *[0-9]+\.), \1  syn\(3\) = ([0-9]{2}\.[0-9]))"),
            std::regex(R"(  !  First IF = ( *[0-9]+\.) to ( *[0-9]+\.))"),
            std::regex(R"( /)")};
        static const std::size_t lengths[6] = {45, 44, 65, 65, 32, 2};

        std::istringstream in(text);
        std::string line;
        entry e;
        for (int n = 0; std::getline(in, line); ++n) {
            lines.push_back(line);
            const int at = n % 6;
            std::smatch m;
            if (line.size() != lengths[at] || !std::regex_match(line, m, layout[at])) {
                bad_lines.push_back(n + 1);
                continue;
            }
            switch (at) {
            case 0:
                e = entry{};
                e.name = m[1];
                e.j = m[2].str()[0] - 'a';
                e.k = m[3].str()[0] - 'a';
                break;
            case 1:
                e.rf1_line = line;
                e.rf1 = std::stol(m[1]);
                break;
            case 2:
                e.rf2_fields = line.substr(0, 25);
                e.rf2 = std::stol(m[1]);
                e.syn1 = m[2];
                break;
            case 3:
                e.lo1 = std::stol(m[1]);
                e.syn3 = m[2];
                break;
            case 4:
                e.if1low = std::stol(m[1]);
                e.if1high = std::stol(m[2]);
                break;
            default:
                entries.push_back(e);
            }
        }
    }

    static const entry* find(const std::string& name)
    {
        for (const entry& e : entries)
            if (e.name == name)
                return &e;
        return nullptr;
    }

    static inline run_result* result = nullptr;
    static inline std::vector<std::string> lines;
    static inline std::vector<int> bad_lines;
    static inline std::vector<entry> entries;
};

TEST_F(catalogue, writes_96_well_formed_entries_and_nothing_else)
{
    EXPECT_EQ(result->status, 0);
    EXPECT_EQ(result->err, "");
    ASSERT_FALSE(result->out.empty());
    EXPECT_EQ(result->out.back(), '\n');
    EXPECT_EQ(lines.size(), 576U);
    EXPECT_EQ(entries.size(), 96U);
    EXPECT_TRUE(bad_lines.empty()) << "first malformed line: " << bad_lines.front() << ": "
                                   << lines[static_cast<std::size_t>(bad_lines.front() - 1)];
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().name, "o3mm_be");
    EXPECT_EQ(entries.back().name, "o3mm_lg");
}

TEST_F(catalogue, values_follow_from_the_synthesizer_pair)
{
    for (const entry& e : entries) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.syn3, tenths_text(wlo1_tenths[e.j]));
        EXPECT_EQ(e.syn1, tenths_text(wlo2_tenths[e.k]));
        // The single-precision values lie within 1/128 MHz of the exact ones.
        EXPECT_EQ(e.rf1, exact_rflow(e.j, e.k));
        EXPECT_EQ(e.rf2, e.rf1 + 512);
        EXPECT_EQ(e.lo1, e.rf1 - 512);
        EXPECT_EQ(e.if1low, exact_if1low(e.k));
        EXPECT_EQ(e.if1high, e.if1low + 512);
    }
}

TEST_F(catalogue, drops_exactly_the_out_of_band_and_duplicated_setups)
{
    const std::set<std::string> out_of_band = {
        "o3mm_aa", "o3mm_ab", "o3mm_ac", "o3mm_ad", "o3mm_ae", "o3mm_af", "o3mm_ag", "o3mm_ah",
        "o3mm_ba", "o3mm_bb", "o3mm_bc", "o3mm_bd", "o3mm_lh", "o3mm_li", "o3mm_lj", "o3mm_lk"};
    std::set<std::string> duplicated;  // wlo2 entries a and b with wlo1 entries c to l
    for (char j = 'c'; j <= 'l'; ++j)
        for (char k = 'a'; k <= 'b'; ++k)
            duplicated.insert(std::string("o3mm_") + j + k);

    std::map<std::string, int> written;
    for (const entry& e : entries)
        ++written[e.name];
    for (int j = 0; j < 12; ++j) {
        for (int k = 0; k < 11; ++k) {
            const std::string name = std::string("o3mm_") + char('a' + j) + char('a' + k);
            SCOPED_TRACE(name);
            const bool dropped = out_of_band.count(name) + duplicated.count(name) > 0;
            EXPECT_EQ(written[name], dropped ? 0 : 1);

            const long low = exact_rflow(j, k);
            EXPECT_EQ(out_of_band.count(name) == 1, low < 79700 || low + 512 > 96200);
            if (duplicated.count(name) == 1) {
                // A written setup covers the same range with a first IF nearer 14200 MHz.
                const long miss = std::labs(exact_if1low(k) - 14200);
                bool better = false;
                for (const entry& e : entries)
                    better = better || (e.rf1 == low && std::labs(e.if1low - 14200) < miss);
                EXPECT_TRUE(better);
            }
        }
    }
}

TEST_F(catalogue, orders_entries_by_ascending_rf1)
{
    std::set<long> distinct;
    for (std::size_t n = 0; n < entries.size(); ++n) {
        distinct.insert(entries[n].rf1);
        if (n == 0)
            continue;
        const entry& a = entries[n - 1];
        const entry& b = entries[n];
        ASSERT_LE(a.rf1, b.rf1) << a.name << " before " << b.name;
        if (a.rf1 == b.rf1) {
            // Only rounding tells such a pair apart: the odd-numbered wlo1 entry
            // lies just below its decimal, so its rflow is the lower one.
            EXPECT_EQ(a.j % 2, 0) << a.name << " before " << b.name;
            EXPECT_EQ(b.j % 2, 1) << a.name << " before " << b.name;
            EXPECT_EQ(a.rf2_fields, b.rf2_fields);
        }
    }
    EXPECT_EQ(distinct.size(), 80U);

    const entry* ak = find("o3mm_ak");
    const entry* bg = find("o3mm_bg");
    ASSERT_NE(ak, nullptr);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg - ak, 1);
    EXPECT_EQ(ak->rf1_line, bg->rf1_line);
    EXPECT_EQ(ak->rf2_fields, bg->rf2_fields);
}

TEST_F(catalogue, ignores_arguments_and_standard_input)
{
    const run_result r =
        run_program(SETUPGEN_PATH, "o3mm_aa\n", stdout_to::capture, {"--help", "x"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, result->out);
    EXPECT_EQ(r.err, "");
}

// On a socket that keeps each write(2) as one record, the catalogue arrives as one.
TEST_F(catalogue, leaves_in_one_write)
{
    const run_result r = run_program(SETUPGEN_PATH, "", stdout_to::records);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, result->out);
    EXPECT_EQ(r.writes, 1);
}

}  // namespace
