/*
 * Provides two independent process-wide generators, one seeded from the system's random device and
 * one whose sequence follows from its seed. Each sits in a slot created on first use and can be
 * replaced; passing null installs a fresh default. The accessors return references into the slots,
 * so a replaced generator lives on only if someone else still owns it.
 */
#include "Random.h"

#include <array>
#include <random>

namespace platform {

namespace {

class SystemRandom final : public RandomSource {
public:
    SystemRandom() : engine_(std::random_device{}()) {}
    std::uint32_t next() override { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

// The additive feedback generator behind the C library's srandom/random (degree 31, separation 3),
// so a seed gives the same sequence of 31-bit values here as there.
class AdditiveFeedbackRandom final : public SeededRandom {
public:
    // Seed 1 matches the C library, where random() without srandom() behaves as if seeded with 1.
    AdditiveFeedbackRandom() { seed(1); }

    void seed(std::uint32_t s) override {
        // The C library keeps the seed in a signed 32-bit word; large seeds go negative there.
        std::int32_t word = static_cast<std::int32_t>(s == 0 ? 1 : s);
        state_[0] = static_cast<std::uint32_t>(word);
        for (std::size_t i = 1; i < kDegree; ++i) {
            // 16807 * word mod (2^31 - 1), without overflow (Schrage's method).
            const std::int64_t hi = word / 127773;
            const std::int64_t lo = word % 127773;
            // This works because 2147483647 = 16807 * 127773 + 2836. From seed 1 the words run 1,
            // 16807, 282475249, 1622650073; a negative difference is brought back into range by
            // adding the modulus.
            word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
            if (word < 0) word += 2147483647;
            state_[i] = static_cast<std::uint32_t>(word);
        }
        front_ = kSeparation;
        rear_ = 0;
        // Discards 310 values so that the simple seeding pattern is mixed first. The indices must
        // be reset before this, since next() uses them.
        for (int i = 0; i < 10 * static_cast<int>(kDegree); ++i) next();
    }

    std::int32_t next() override {
        // The unsigned sum wraps modulo 2^32. The full word stays in the state, while the result
        // drops its lowest bit and so is never negative.
        state_[front_] += state_[rear_];
        const auto result = static_cast<std::int32_t>(state_[front_] >> 1);
        front_ = (front_ + 1) % kDegree;
        rear_ = (rear_ + 1) % kDegree;
        return result;
    }

private:
    static constexpr std::size_t kDegree = 31;
    static constexpr std::size_t kSeparation = 3;
    std::array<std::uint32_t, kDegree> state_{};
    std::size_t front_ = kSeparation;
    std::size_t rear_ = 0;
};

std::shared_ptr<RandomSource>& systemSource() {
    static std::shared_ptr<RandomSource> s = std::make_shared<SystemRandom>();
    return s;
}

std::shared_ptr<SeededRandom>& sharedGenerator() {
    static std::shared_ptr<SeededRandom> g = std::make_shared<AdditiveFeedbackRandom>();
    return g;
}

} // namespace

RandomSource& RandomSource::system() { return *systemSource(); }
void RandomSource::setSystem(std::shared_ptr<RandomSource> source) {
    systemSource() = source ? std::move(source) : std::make_shared<SystemRandom>();
}

SeededRandom& SeededRandom::shared() { return *sharedGenerator(); }
void SeededRandom::setShared(std::shared_ptr<SeededRandom> generator) {
    sharedGenerator() = generator ? std::move(generator) : std::make_shared<AdditiveFeedbackRandom>();
}

ScriptedRandom::ScriptedRandom(std::initializer_list<std::uint32_t> values) : values_(values) {
    // Keeps at least one value, so next() never indexes an empty vector or takes a remainder by
    // zero.
    if (values_.empty()) values_.push_back(0);
}

std::uint32_t ScriptedRandom::next() {
    const std::uint32_t v = values_[at_];
    at_ = (at_ + 1) % values_.size();
    return v;
}

} // namespace platform
