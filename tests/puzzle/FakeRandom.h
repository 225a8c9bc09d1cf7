/*
 * Random sources that repeat exactly from run to run, for both interfaces the puzzle code draws
 * from. The listed ones script single draws, while the xorshift ones give varied sequences from a
 * seed.
 */
#pragma once
#include "platform/foundation/Random.h"

#include <cstdint>
#include <vector>

// Fixed values, repeating: the system source (arc4random) ...
class ListedRandom final : public platform::RandomSource {
public:
    explicit ListedRandom(std::vector<std::uint32_t> values) : values_(std::move(values)) {}
    // The index wraps, so {0, 1} gives 0, 1, 0, 1. The list must not be empty, as the remainder
    // would divide by zero.
    std::uint32_t next() override { return values_[at_++ % values_.size()]; }

private:
    std::vector<std::uint32_t> values_;
    std::size_t at_ = 0;
};

// ... and the shuffle's generator (random).
class ListedSeeded final : public platform::SeededRandom {
public:
    explicit ListedSeeded(std::vector<std::int32_t> values) : values_(std::move(values)) {}
    // Reseeding leaves the position in the list alone.
    void seed(std::uint32_t) override {}
    std::int32_t next() override { return values_[at_++ % values_.size()]; }

private:
    std::vector<std::int32_t> values_;
    std::size_t at_ = 0;
};

// A small deterministic generator (xorshift), for property tests over many seeds.
class Xorshift final : public platform::SeededRandom {
public:
    explicit Xorshift(std::uint32_t s = 1) { seed(s); }
    // Setting the low bit keeps the state nonzero, since xorshift would stay at zero.
    void seed(std::uint32_t s) override { state_ = s * 2654435761u | 1u; }
    // Dropping one bit keeps the result from going negative.
    std::int32_t next() override { return static_cast<std::int32_t>(bits() >> 1); }
    std::uint32_t bits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    std::uint32_t state_ = 1;
};

class XorshiftSource final : public platform::RandomSource {
public:
    explicit XorshiftSource(std::uint32_t s = 1) : generator_(s) {}
    std::uint32_t next() override { return generator_.bits(); }

private:
    Xorshift generator_;
};
