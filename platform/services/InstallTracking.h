#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The advertiser install-tracking stand-in: a connection made with the application identifier
// and its secret key, recorded as one JSON object a line in `install-tracking.log` under the
// data directory. The secret key is never written.
class InstallTracking {
public:
    // Records in `install-tracking.log` under whatever DataDirectory::current() is at the time (in memory
    // only while there is none).
    InstallTracking() = default;
    // Records in `logFile`.
    explicit InstallTracking(std::filesystem::path logFile) : logFile_(std::move(logFile)) {}
    virtual ~InstallTracking() = default;

    // Created on first use.
    static InstallTracking& shared();
    // Replaces the shared client (nullptr: a fresh one on next use).
    static void setShared(std::shared_ptr<InstallTracking> tracking);

    virtual void connect(const std::string& applicationId, const std::string& secretKey);

    bool isConnected() const { return connected_; }
    const std::string& applicationId() const { return applicationId_; }

private:
    std::optional<std::filesystem::path> logFile_;
    bool connected_ = false;
    std::string applicationId_;
};

} // namespace platform
