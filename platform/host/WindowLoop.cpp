/*
 * Drives the main run loop for a window. Each pass draws if something changed and the last frame
 * is old enough, checks the deadline, sleeps in the backend until input or the next due moment,
 * and then runs the due tasks. The flag set at the end of every turn is what connects those tasks
 * to the drawing.
 */
#include "WindowLoop.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <limits>

namespace platform {

namespace {

const auto kProgramStart = std::chrono::steady_clock::now();

// TORVANTA_REPORT_FIRST_FRAME=1 makes the program say on standard error when its first frame
// is shown, for the cold-start benchmark.
void reportFirstFrame() {
    static bool reported = false;
    const char* wanted = std::getenv("TORVANTA_REPORT_FIRST_FRAME");
    if (reported || !wanted || std::string(wanted) != "1") return;
    reported = true;
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProgramStart);
    std::cerr << "torvanta: first frame " << elapsed.count() << " ms after the program started" << std::endl;
}

} // namespace

bool needsFrames(const View& view) {
    // A view that cannot be seen hides its subviews as well, so the search ends here.
    if (view.isHidden() || view.alpha() < 0.01) return false;
    if (view.isAnimating()) return true;
    if (auto* spinner = dynamic_cast<const ActivityIndicator*>(&view); spinner && spinner->isAnimating()) return true;
    return std::any_of(view.subviews().begin(), view.subviews().end(),
                       [](const auto& sub) { return needsFrames(*sub); });
}

// The observer holds the flag by shared pointer, so it stays valid even after this object is gone.
// The flag starts true to get a first frame, and half the minimum makes that frame overdue without
// overflowing now - lastFrame_.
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
            reportFirstFrame();
            lastFrame_ = now;
        }
        if (deadline && now >= *deadline) return true;

        Millis timeout = kLongestSleep;
        // The nearest reason to wake wins: with a task due in 40 ms and a wanted frame drawn 6 ms
        // ago, the sleep is 16 - 6 = 10 ms. An overdue task gives a negative value, which becomes
        // 0 below.
        if (const auto due = loop.nextDue()) timeout = std::min(timeout, *due - now);
        if (wantsFrame) timeout = std::min(timeout, lastFrame_ + kFrameInterval - now);
        if (deadline) timeout = std::min(timeout, *deadline - now);
        if (!backend_.pumpEvents(std::max<Millis>(0, timeout))) return false;
        loop.runDue();
    }
}

} // namespace platform
