#pragma once
#include "platform/foundation/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct LaunchOptions;

// What the host needs of a backend: the SDL one drives a real window (or the SDL offscreen
// driver when headless); the null one draws nothing.
class Backend {
public:
    virtual ~Backend() = default;
    // Opens the window (or the offscreen target) for `options`; false with `error` set when it
    // cannot.
    virtual bool open(const LaunchOptions& options, std::string& error) = 0;
    // Waits up to `timeoutMs` for input and hands each event to the host as one turn; returns
    // false once the window was closed.
    virtual bool pumpEvents(Millis timeoutMs) = 0;
    // Draws the window at `now` and shows it.
    virtual void present(const Window& window, Millis now) = 0;
    // The whole window as a person sees it, at twice the point size where allowed.
    virtual std::optional<PixelBuffer> capture(const Window& window, Millis now) = 0;
};

using BackendFactory = std::function<std::unique_ptr<Backend>(bool headless)>;

} // namespace platform
