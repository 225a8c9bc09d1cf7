/*
 * Presenting still runs the window's drawing code, on a canvas made for that one frame, and only
 * the frame count remains afterwards.
 */
#include "NullBackend.h"

#include "NullCanvas.h"

#include <chrono>
#include <thread>

namespace platform {

bool NullBackend::pumpEvents(Millis timeoutMs) {
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    // Never reports a closed window, so a caller must end its loop by other means.
    return true;
}

void NullBackend::present(const Window& window, Millis now) {
    NullCanvas canvas;
    window.drawWindow(canvas, now);
    ++frames_;
}

std::unique_ptr<Backend> makeNullBackend(bool) { return std::make_unique<NullBackend>(); }

} // namespace platform
