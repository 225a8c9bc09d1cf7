#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// The advertiser install-tracking stand-in: a connection made with the application identifier
// and its secret key, recorded as one JSON object a line in `install-tracking.log` under the
// data directory. The secret key is never written.
class InstallTracking {
public:
    // `logFile` empty: records in memory only.
    explicit InstallTracking(std::filesystem::path logFile);

    // Created on first use, logging under DataDirectory::current().
    static InstallTracking& shared();
    // Replaces the shared client (nullptr: a fresh one on next use).
    static void setShared(std::shared_ptr<InstallTracking> tracking);

    void connect(const std::string& applicationId, const std::string& secretKey);

    bool isConnected() const { return connected_; }
    const std::string& applicationId() const { return applicationId_; }

private:
    std::filesystem::path logFile_;
    bool connected_ = false;
    std::string applicationId_;
};

} // namespace platform
