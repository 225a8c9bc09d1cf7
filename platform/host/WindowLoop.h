#pragma once
#include "Backend.h"

#include <memory>
#include <optional>

namespace platform {

// The windowed event loop: waits for input or the next due task (never spinning), runs what is
// due, and draws about 60 frames a second while something moves (an animation, a spinner, the
// status bar's network indicator) or a turn changed something; otherwise it draws nothing and
// sleeps.
class WindowLoop {
public:
    explicit WindowLoop(Backend& backend);

    // Until the window is closed.
    void run() { runUntil(std::nullopt); }
    // For `ms` of real time; false once the window was closed.
    bool runFor(Millis ms);

    static constexpr Millis kFrameInterval = 16;
    static constexpr Millis kLongestSleep = 1000;

private:
    bool runUntil(std::optional<Millis> deadline);

    Backend& backend_;
    std::shared_ptr<bool> changed_;
    Millis lastFrame_;
};

// Whether anything in `view`'s visible tree moves on its own: a running animation or a
// spinning activity indicator.
bool needsFrames(const View& view);

} // namespace platform
