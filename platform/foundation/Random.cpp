#include "Random.h"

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

// 31-bit values from a seed, as srandom/random give them.
class MinstdRandom final : public SeededRandom {
public:
    void seed(std::uint32_t s) override { engine_.seed(s); }
    std::int32_t next() override { return static_cast<std::int32_t>(engine_() & 0x7fffffffU); }

private:
    std::mt19937 engine_{1};
};

std::shared_ptr<RandomSource>& systemSource() {
    static std::shared_ptr<RandomSource> s = std::make_shared<SystemRandom>();
    return s;
}

std::shared_ptr<SeededRandom>& sharedGenerator() {
    static std::shared_ptr<SeededRandom> g = std::make_shared<MinstdRandom>();
    return g;
}

} // namespace

RandomSource& RandomSource::system() { return *systemSource(); }
void RandomSource::setSystem(std::shared_ptr<RandomSource> source) {
    systemSource() = source ? std::move(source) : std::make_shared<SystemRandom>();
}

SeededRandom& SeededRandom::shared() { return *sharedGenerator(); }
void SeededRandom::setShared(std::shared_ptr<SeededRandom> generator) {
    sharedGenerator() = generator ? std::move(generator) : std::make_shared<MinstdRandom>();
}

ScriptedRandom::ScriptedRandom(std::initializer_list<std::uint32_t> values) : values_(values) {
    if (values_.empty()) values_.push_back(0);
}

std::uint32_t ScriptedRandom::next() {
    const std::uint32_t v = values_[at_];
    at_ = (at_ + 1) % values_.size();
    return v;
}

} // namespace platform
