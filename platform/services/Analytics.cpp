/*
 * Records analytics calls as JSON, one object per line, in a local log file. A lazily made shared
 * instance serves callers unless another is set, and starting a session marks the events that
 * follow as in session.
 */
#include "platform/services/Analytics.h"

#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/Log.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace platform {

namespace {
constexpr const char* kLogName = "analytics.log";

std::shared_ptr<Analytics>& sharedSlot() {
    static std::shared_ptr<Analytics> analytics;
    return analytics;
}
} // namespace

// An explicit `file` wins over `fileName` in the data directory; with neither, the line is dropped
// silently. The file is reopened for each line, in append mode.
void appendServiceLogLine(const std::optional<std::filesystem::path>& file, const char* fileName,
                          const std::string& line) {
    const auto& dir = DataDirectory::current();
    if (!file && dir.empty()) return;
    const auto path = file ? *file : dir / fileName;
    std::ofstream out(path, std::ios::app);
    out << line << '\n';
    if (!out) log(std::string("cannot write the service log ") + path.string());
}

Analytics& Analytics::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<Analytics>();
    return *slot;
}

// Setting null makes the next shared() create a fresh instance.
void Analytics::setShared(std::shared_ptr<Analytics> analytics) { sharedSlot() = std::move(analytics); }

void Analytics::startSession(const std::string& applicationKey) {
    sessionStarted_ = true;
    // Only whether a key came: keys are secrets and stay out of every log.
    appendServiceLogLine(logFile_, kLogName,
                         nlohmann::json{{"call", "startSession"}, {"applicationKeyGiven", !applicationKey.empty()}}.dump());
}

// An event before startSession is still kept and written, with inSession false.
void Analytics::logEvent(const std::string& eventName) {
    events_.push_back(eventName);
    appendServiceLogLine(
        logFile_, kLogName,
        nlohmann::json{{"call", "logEvent"}, {"event", eventName}, {"inSession", sessionStarted_}}.dump());
}

} // namespace platform
