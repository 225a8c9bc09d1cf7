#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The usage-analytics stand-in: a session started with the application key, and named events.
// Each call is recorded as one JSON object a line in `analytics.log` under the data directory
// (nothing is written when there is no data directory). The application key is never written.
class Analytics {
public:
    // `logFile` empty: records in memory only.
    explicit Analytics(std::filesystem::path logFile);

    // Created on first use, logging under DataDirectory::current().
    static Analytics& shared();
    // Replaces the shared client (nullptr: a fresh one on next use).
    static void setShared(std::shared_ptr<Analytics> analytics);

    void startSession(const std::string& applicationKey);
    void logEvent(const std::string& eventName);

    bool hasSession() const { return sessionStarted_; }
    // The events of this process, in order.
    const std::vector<std::string>& loggedEvents() const { return events_; }

private:
    void record(const std::string& line);

    std::filesystem::path logFile_;
    bool sessionStarted_ = false;
    std::vector<std::string> events_;
};

} // namespace platform
