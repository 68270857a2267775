// Keyed heap sort: orders single-precision keys and carries integer tags along.
#pragma once

#include <cstdint>

// Sorts key[0] .. key[n - 1] (positions 1 to n) into ascending order in place and
// applies the same moves to tag[], so that afterwards tag[p] is the tag that came
// paired with the key now at key[p]. Keys and tags are only compared and moved,
// never computed with. A heap sort, not stable: equal keys end up next to each
// other in the order its moves leave them.
//
// Requires n < 2^30. With n below 2 it returns at once; a NaN key compares
// false with everything, so it leaves some permutation of the pairs in an
// unspecified order. Never allocates.
void sortix(const std::int32_t& n, float key[], std::int32_t tag[]);
