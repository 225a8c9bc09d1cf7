#pragma once
#include <functional>
#include <string>

namespace platform {

// The system log: diagnostic lines, never read back by the game. Goes to stderr and to any
// sink a test installs.
void log(const std::string& line);
void setLogSink(std::function<void(const std::string&)> sink);

} // namespace platform
