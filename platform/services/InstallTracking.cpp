#include "platform/services/InstallTracking.h"

#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/Log.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace platform {

namespace {
std::shared_ptr<InstallTracking>& sharedSlot() {
    static std::shared_ptr<InstallTracking> tracking;
    return tracking;
}
} // namespace

InstallTracking::InstallTracking(std::filesystem::path logFile) : logFile_(std::move(logFile)) {}

InstallTracking& InstallTracking::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        const auto& dir = DataDirectory::current();
        slot = std::make_shared<InstallTracking>(dir.empty() ? std::filesystem::path() : dir / "install-tracking.log");
    }
    return *slot;
}

void InstallTracking::setShared(std::shared_ptr<InstallTracking> tracking) { sharedSlot() = std::move(tracking); }

void InstallTracking::connect(const std::string& applicationId, const std::string& secretKey) {
    connected_ = true;
    applicationId_ = applicationId;
    if (logFile_.empty()) return;
    std::ofstream out(logFile_, std::ios::app);
    out << nlohmann::json{{"call", "connect"}, {"applicationId", applicationId}, {"secretKeyGiven", !secretKey.empty()}}.dump()
        << '\n';
    if (!out) log("install tracking: cannot write " + logFile_.string());
}

} // namespace platform
