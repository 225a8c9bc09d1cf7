#include "WindowLoop.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <limits>

namespace platform {

bool needsFrames(const View& view) {
    if (view.isHidden() || view.alpha() < 0.01) return false;
    if (view.isAnimating()) return true;
    if (auto* spinner = dynamic_cast<const ActivityIndicator*>(&view); spinner && spinner->isAnimating()) return true;
    return std::any_of(view.subviews().begin(), view.subviews().end(),
                       [](const auto& sub) { return needsFrames(*sub); });
}

WindowLoop::WindowLoop(Backend& backend)
    : backend_(backend), changed_(std::make_shared<bool>(true)),
      lastFrame_(std::numeric_limits<Millis>::min() / 2) {
    // Any turn may have changed what the window shows.
    RunLoop::main().addTurnEndObserver([changed = changed_] { *changed = true; });
}

bool WindowLoop::runFor(Millis ms) { return runUntil(RunLoop::main().now() + ms); }

bool WindowLoop::runUntil(std::optional<Millis> deadline) {
    RunLoop& loop = RunLoop::main();
    for (;;) {
        const Millis now = loop.now();
        const Window* window = Window::key();
        const bool wantsFrame = window && (*changed_ || needsFrames(*window) ||
                                           Application::shared().isNetworkActivityIndicatorVisible());
        if (wantsFrame && now - lastFrame_ >= kFrameInterval) {
            *changed_ = false;
            backend_.present(*window, now);
            lastFrame_ = now;
        }
        if (deadline && now >= *deadline) return true;

        Millis timeout = kLongestSleep;
        if (const auto due = loop.nextDue()) timeout = std::min(timeout, *due - now);
        if (wantsFrame) timeout = std::min(timeout, lastFrame_ + kFrameInterval - now);
        if (deadline) timeout = std::min(timeout, *deadline - now);
        if (!backend_.pumpEvents(std::max<Millis>(0, timeout))) return false;
        loop.runDue();
    }
}

} // namespace platform
