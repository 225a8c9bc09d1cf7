#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The usage-analytics stand-in: a session started with the application key, and named events.
// Each call is recorded as one JSON object a line in `analytics.log` under the data directory
// (nothing is written when there is no data directory). The application key is never written.
class Analytics {
public:
    // Records in `analytics.log` under whatever DataDirectory::current() is at the time (in memory
    // only while there is none).
    Analytics() = default;
    // Records in `logFile`.
    explicit Analytics(std::filesystem::path logFile) : logFile_(std::move(logFile)) {}
    virtual ~Analytics() = default;

    // Created on first use.
    static Analytics& shared();
    // Replaces the shared client (nullptr: a fresh one on next use).
    static void setShared(std::shared_ptr<Analytics> analytics);

    virtual void startSession(const std::string& applicationKey);
    virtual void logEvent(const std::string& eventName);

    bool hasSession() const { return sessionStarted_; }
    // The events of this process, in order.
    const std::vector<std::string>& loggedEvents() const { return events_; }

private:
    std::optional<std::filesystem::path> logFile_;
    bool sessionStarted_ = false;
    std::vector<std::string> events_;
};

// Appends `line` to `file`, or to `fileName` under the current data directory when `file` is
// nothing; writes nothing while there is no data directory. The stand-ins' logs share it.
void appendServiceLogLine(const std::optional<std::filesystem::path>& file, const char* fileName,
                          const std::string& line);

} // namespace platform
