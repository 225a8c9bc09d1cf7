#include "platform/foundation/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

// The seeded generator gives, seed for seed, the C library's srandom/random sequence.
TEST(SeededRandom, MatchesTheCLibrarySequence) {
    SeededRandom::setShared(nullptr);
    for (std::uint32_t seed : {0u, 1u, 42u, 1700000000u, 0x80000000u, 0xffffffffu}) {
        SeededRandom::shared().seed(seed);
        ::srandom(seed);
        for (int i = 0; i < 500; ++i) ASSERT_EQ(SeededRandom::shared().next(), ::random()) << seed << " #" << i;
    }
}

} // namespace
} // namespace platform
