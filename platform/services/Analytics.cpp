#include "platform/services/Analytics.h"

#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/Log.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace platform {

namespace {
std::shared_ptr<Analytics>& sharedSlot() {
    static std::shared_ptr<Analytics> analytics;
    return analytics;
}
} // namespace

Analytics::Analytics(std::filesystem::path logFile) : logFile_(std::move(logFile)) {}

Analytics& Analytics::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        const auto& dir = DataDirectory::current();
        slot = std::make_shared<Analytics>(dir.empty() ? std::filesystem::path() : dir / "analytics.log");
    }
    return *slot;
}

void Analytics::setShared(std::shared_ptr<Analytics> analytics) { sharedSlot() = std::move(analytics); }

void Analytics::startSession(const std::string& applicationKey) {
    sessionStarted_ = true;
    // Only whether a key came: keys are secrets and stay out of every log.
    record(nlohmann::json{{"call", "startSession"}, {"applicationKeyGiven", !applicationKey.empty()}}.dump());
}

void Analytics::logEvent(const std::string& eventName) {
    events_.push_back(eventName);
    record(nlohmann::json{{"call", "logEvent"}, {"event", eventName}, {"inSession", sessionStarted_}}.dump());
}

void Analytics::record(const std::string& line) {
    if (logFile_.empty()) return;
    std::ofstream out(logFile_, std::ios::app);
    out << line << '\n';
    if (!out) log("analytics: cannot write " + logFile_.string());
}

} // namespace platform
