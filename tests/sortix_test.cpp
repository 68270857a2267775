// The keyed heap sort: exact heap moves on equal keys, and ordering of distinct keys.
#include "sortix.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

namespace {

struct sort_case {
    const char* label;
    std::vector<float> keys;
    std::vector<std::int32_t> expected_tags;  // input tags are 1, 2, ...
};

void PrintTo(const sort_case& c, std::ostream* os) { *os << c.label; }

class sortix_table : public testing::TestWithParam<sort_case> {};

// Expected tag orders follow the heap moves step by step; a stable sort gives
// other orders wherever keys are equal.
TEST_P(sortix_table, moves_tags_as_the_heap_does)
{
    const sort_case& c = GetParam();
    std::vector<float> key = c.keys;
    std::vector<std::int32_t> tag(key.size());
    for (std::size_t i = 0; i < tag.size(); ++i)
        tag[i] = static_cast<std::int32_t>(i + 1);
    const auto n = static_cast<std::int32_t>(key.size());

    sortix(n, key.data(), tag.data());

    EXPECT_EQ(tag, c.expected_tags);
    for (std::size_t i = 0; i < key.size(); ++i) {
        const float want = c.keys[static_cast<std::size_t>(tag[i] - 1)];
        EXPECT_EQ(std::signbit(key[i]), std::signbit(want)) << "position " << i + 1;
        EXPECT_EQ(key[i], want) << "position " << i + 1;
    }
    EXPECT_TRUE(std::is_sorted(key.begin(), key.end()));
}

INSTANTIATE_TEST_SUITE_P(
    cases, sortix_table,
    testing::Values(sort_case{"two_descending", {2.0F, 1.0F}, {2, 1}},
                    sort_case{"two_ascending", {1.0F, 2.0F}, {1, 2}},
                    sort_case{"two_equal_exchange_tags", {5.0F, 5.0F}, {2, 1}},
                    sort_case{"all_equal", {7.0F, 7.0F, 7.0F, 7.0F}, {2, 3, 4, 1}},
                    sort_case{"equal_runs", {3.0F, 1.0F, 3.0F, 1.0F, 3.0F}, {2, 4, 3, 5, 1}},
                    sort_case{"signed_zeros_are_equal", {0.0F, -0.0F, 0.0F}, {2, 3, 1}},
                    sort_case{"already_sorted", {1.0F, 2.0F, 3.0F, 4.0F, 5.0F}, {1, 2, 3, 4, 5}},
                    sort_case{"one_element", {4.0F}, {1}}),
    [](const testing::TestParamInfo<sort_case>& info) { return info.param.label; });

// Distinct keys in any input order end in one order; the pairs stay intact.
TEST(sortix, distinct_keys_sort_whatever_the_input_order)
{
    std::mt19937 rng(20261220);
    for (int round = 0; round < 200; ++round) {
        const std::size_t n = 2 + rng() % 150;
        std::vector<float> key(n);
        for (std::size_t i = 0; i < n; ++i)
            key[i] = static_cast<float>(i) * 0.75F - 40.0F;
        std::shuffle(key.begin(), key.end(), rng);
        std::vector<std::int32_t> tag(n);
        for (std::size_t i = 0; i < n; ++i)
            tag[i] = static_cast<std::int32_t>(key[i] * 4.0F);  // recoverable from its key

        sortix(static_cast<std::int32_t>(n), key.data(), tag.data());

        ASSERT_TRUE(std::is_sorted(key.begin(), key.end())) << "round " << round;
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(tag[i], static_cast<std::int32_t>(key[i] * 4.0F)) << "round " << round;
    }
}

// NaN keys are outside the contract, but the pairs must still come out whole.
TEST(sortix, nan_keys_leave_a_permutation)
{
    std::vector<float> key = {3.0F, std::nanf(""), 1.0F, std::nanf(""), 2.0F};
    std::vector<std::int32_t> tag = {1, 2, 3, 4, 5};
    sortix(5, key.data(), tag.data());
    std::vector<std::int32_t> sorted_tags = tag;
    std::sort(sorted_tags.begin(), sorted_tags.end());
    EXPECT_EQ(sorted_tags, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    for (std::size_t i = 0; i < key.size(); ++i)
        EXPECT_EQ(std::isnan(key[i]), tag[i] == 2 || tag[i] == 4);
}

}  // namespace
