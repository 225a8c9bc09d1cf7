#pragma once
#include "platform/ui/Application.h"

#include <string>
#include <vector>

namespace platform {

// Hands web and mail addresses to the desktop's opener (xdg-open, started without a shell).
// Other schemes have nothing on the desktop to open them, so they are refused and logged.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

// Headless runs and tests: records and logs what would have been opened.
class LoggingUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

// Whether `url` has a scheme the desktop can open (http, https, mailto).
bool desktopCanOpen(const std::string& url);

} // namespace platform
