#pragma once
#include "platform/ui/Application.h"

#include <string>
#include <vector>

namespace platform {

// Headless runs and tests open nothing on the desktop: the URL is logged and kept.
class LoggingUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

} // namespace platform
