#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace platform {

// arc4random: a uniform unsigned 32-bit value. Injectable for tests.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint32_t next() = 0;

    static RandomSource& system();
    static void setSystem(std::shared_ptr<RandomSource> source);
};

// srandom/random: a separate seeded generator, values in 0 .. 2^31-1. Injectable for tests.
class SeededRandom {
public:
    virtual ~SeededRandom() = default;
    virtual void seed(std::uint32_t seed) = 0;
    virtual std::int32_t next() = 0;

    static SeededRandom& shared();
    static void setShared(std::shared_ptr<SeededRandom> generator);
};

// A fixed sequence, repeating; for tests.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::initializer_list<std::uint32_t> values);
    std::uint32_t next() override;

private:
    std::vector<std::uint32_t> values_;
    std::size_t at_ = 0;
};

} // namespace platform
