#pragma once
#include "Backend.h"
#include "platform/ui/Application.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class DeviceKind { Phone, Tall, Tablet };

// torvanta [--data-dir DIR] [--device phone|tall|tablet] [--lang CODE] [--headless] [--script FILE|-] [URL]
struct LaunchOptions {
    std::filesystem::path dataDir;
    DeviceKind device = DeviceKind::Tall;
    std::vector<std::string> languages; // empty: from the environment
    bool headless = false;
    std::optional<std::string> script; // a file, or "-" for standard input
    std::optional<std::string> url;
    bool help = false; // --help: print the usage and stop
};

// The usage text printed for --help and after a usage error.
std::string usageText();

// Parses the command line; nothing (and `error` set) on bad usage.
std::optional<LaunchOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error);
Rect pointBounds(DeviceKind device);

// The whole program: sets up the data directory (refusing a second instance), settings,
// preferences, resources, languages, device, clock, stand-ins and backend; launches the
// delegate; hands over the URL; then runs the script or the window's event loop; ends
// through the normal termination path. Returns the exit status.
int runApplication(int argc, char** argv, std::function<std::shared_ptr<ApplicationDelegate>()> makeDelegate,
                   BackendFactory makeBackend);

// The memory allocator's settings the game runs with (runApplication sets them first).
void tuneAllocator();

} // namespace platform
