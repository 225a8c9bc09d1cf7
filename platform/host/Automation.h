#pragma once
#include "platform/foundation/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// A command that cannot be carried out: a missing or covered view, no alert, a bad argument.
class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Drives the program as a player would: the actions behind the script commands and the test
// harness. Each action works on the key window and runs as turns of the main run loop; the
// tasks due afterwards run before it returns.
class Automation {
public:
    struct Hooks {
        // Lets `ms` of real time pass in the window's event loop; false when the window closed.
        std::function<bool(Millis ms)> waitRealTime;
        // The whole window in pixels; nothing when the backend draws nothing.
        std::function<std::optional<PixelBuffer>()> capture;
    };
    Automation() = default;
    explicit Automation(Hooks hooks) : hooks_(std::move(hooks)) {}

    // Taps the centre of the frontmost visible view on the frontmost layer whose identifier is
    // `idOrTag` (or whose tag it is, when it is a number), through the window's hit testing.
    void tap(const std::string& idOrTag);
    // A tap at a point of the window, in points.
    void tapAt(Point p);
    // Taps button `index` of the frontmost alert.
    void alert(int index);
    // Lets `ms` milliseconds pass: on the manual clock at once, else in the event loop.
    void wait(Millis ms);

    // Life cycle. Each one sends only the events the application's state still needs, so
    // `background` from the background does nothing.
    void background();
    void foreground();
    void resign();
    void activate();
    bool openURL(const std::string& url);

    void screenshot(const std::filesystem::path& file);
    // The state: "screens", "modal", "views", "alerts".
    nlohmann::json dump() const;

    // The view a tap by `idOrTag` addresses (null when there is none); throws nothing.
    View* find(const std::string& idOrTag) const;

private:
    Window& window() const;
    void settle();

    Hooks hooks_;
};

} // namespace platform
