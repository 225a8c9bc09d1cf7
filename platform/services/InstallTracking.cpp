/*
 * Holds one process-wide client in a function-local static slot, made on first use. A connection
 * updates the client's state in memory before one JSON line goes to the log helper shared with the
 * analytics client.
 */
#include "platform/services/InstallTracking.h"

#include "platform/services/Analytics.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {
std::shared_ptr<InstallTracking>& sharedSlot() {
    static std::shared_ptr<InstallTracking> tracking;
    return tracking;
}
} // namespace

InstallTracking& InstallTracking::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<InstallTracking>();
    return *slot;
}

// References handed out by shared() before this call stay usable only while something still owns
// the old client.
void InstallTracking::setShared(std::shared_ptr<InstallTracking> tracking) { sharedSlot() = std::move(tracking); }

void InstallTracking::connect(const std::string& applicationId, const std::string& secretKey) {
    connected_ = true;
    applicationId_ = applicationId;
    // The secret key stays out of the log; only whether one came is recorded.
    appendServiceLogLine(
        logFile_, "install-tracking.log",
        nlohmann::json{{"call", "connect"}, {"applicationId", applicationId}, {"secretKeyGiven", !secretKey.empty()}}
            .dump());
}

} // namespace platform
