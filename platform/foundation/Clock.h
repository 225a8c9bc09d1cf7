#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary origin; all time in the program comes from one Clock.
using Millis = std::int64_t;

class Clock {
public:
    virtual ~Clock() = default;
    virtual Millis now() const = 0;
    // Whole seconds of wall-clock time (used only to seed the key shuffle).
    virtual std::int64_t wallSeconds() const = 0;
};

// Real time, for the windowed game.
class SystemClock final : public Clock {
public:
    Millis now() const override;
    std::int64_t wallSeconds() const override;
};

// Time that only moves when told to: headless runs and tests.
class ManualClock final : public Clock {
public:
    Millis now() const override { return now_; }
    std::int64_t wallSeconds() const override { return wallBase_ + now_ / 1000; }
    void advanceTo(Millis t) { if (t > now_) now_ = t; }
    void advanceBy(Millis d) { now_ += d; }
    void setWallBase(std::int64_t seconds) { wallBase_ = seconds; }

private:
    Millis now_ = 0;
    std::int64_t wallBase_ = 1'700'000'000;
};

} // namespace platform
