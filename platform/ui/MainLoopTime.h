#pragma once
#include "platform/foundation/RunLoop.h"

namespace platform {

// The main loop's time; a loop that was never given a clock gets the real one, as posting does.
inline Millis mainLoopNow() {
    RunLoop& loop = RunLoop::main();
    if (!loop.sharedClock()) loop.setClock(std::make_shared<SystemClock>());
    return loop.now();
}

} // namespace platform
