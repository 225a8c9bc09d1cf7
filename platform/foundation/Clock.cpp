/*
 * Reads real time: now() from the steady clock, which wall-clock changes don't move, wallSeconds()
 * from the system clock.
 */
#include "Clock.h"

#include <chrono>

namespace platform {

Millis SystemClock::now() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::wallSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace platform
