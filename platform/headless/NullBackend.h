#pragma once
#include "platform/host/Backend.h"

#include <memory>

namespace platform {

// A backend without pixels or input: opening always works, waiting for events just sleeps
// (none ever come), a frame is drawn onto a canvas that keeps nothing, and there is nothing
// to capture.
class NullBackend final : public Backend {
public:
    bool open(const LaunchOptions&, std::string&) override { return true; }
    bool pumpEvents(Millis timeoutMs) override;
    void present(const Window& window, Millis now) override;
    std::optional<PixelBuffer> capture(const Window&, Millis) override { return std::nullopt; }

    int framesPresented() const { return frames_; }

private:
    int frames_ = 0;
};

std::unique_ptr<Backend> makeNullBackend(bool headless);

} // namespace platform
