// Keyed heap sort over positions 1 to n; position p is element p - 1 of the arrays.
#include "sortix.hpp"

void sortix(const std::int32_t& n, float key[], std::int32_t tag[])
{
    if (n < 2)
        return;
    std::int32_t build = n / 2 + 1;  // next position to add while building the heap
    std::int32_t end = n;            // last position still in the heap
    for (;;) {
        float heldkey = 0;
        std::int32_t heldtag = 0;
        if (build > 1) {
            --build;
            heldkey = key[build - 1];
            heldtag = tag[build - 1];
        } else {
            // Take the largest key off the top and put it at the end.
            heldkey = key[end - 1];
            heldtag = tag[end - 1];
            key[end - 1] = key[0];
            tag[end - 1] = tag[0];
            --end;
            if (end == 1) {
                key[0] = heldkey;
                tag[0] = heldtag;
                return;
            }
        }
        // Sift the held pair down from position build.
        std::int32_t hole = build;
        std::int32_t child = 2 * build;
        while (child <= end) {
            if (child < end && key[child - 1] < key[child])
                ++child;
            if (heldkey < key[child - 1]) {
                key[hole - 1] = key[child - 1];
                tag[hole - 1] = tag[child - 1];
                hole = child;
                child = 2 * child;
            } else {
                child = end + 1;
            }
        }
        key[hole - 1] = heldkey;
        tag[hole - 1] = heldtag;
    }
}
