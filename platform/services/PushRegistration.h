#pragma once
#include "platform/ui/Application.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Settings;

// What the push stand-in answers a registration with (the `pushRegistration` setting).
enum class PushRegistrationMode {
    Fail,  // "fail", the default: the desktop has no push service, so registration fails quietly
    Token, // "token": registration delivers this installation's device token
};

// The push-notification stand-in. Each registration is answered on a later turn of the main
// run loop, through the application delegate's token or failure hook. The device token is 32
// random bytes made once per data directory and kept there in `push-device-token` (hex text).
class PushRegistration final : public PushRegistrar {
public:
    // `dataDir` empty: the token is kept in memory only.
    PushRegistration(PushRegistrationMode mode, std::filesystem::path dataDir);
    // From the `pushRegistration` setting; an unknown value is logged and counts as "fail".
    static std::shared_ptr<PushRegistration> fromSettings(const Settings& settings, std::filesystem::path dataDir);

    void registerForRemoteNotifications(Application& app, int typeMask) override;

    PushRegistrationMode mode() const { return mode_; }
    // The type mask of the last registration, if any.
    std::optional<int> lastTypeMask() const { return lastTypeMask_; }
    // This installation's token; made and stored on first use.
    const std::vector<std::uint8_t>& deviceToken();

    static constexpr std::size_t kTokenSize = 32;

private:
    PushRegistrationMode mode_;
    std::filesystem::path dataDir_;
    std::optional<int> lastTypeMask_;
    std::vector<std::uint8_t> token_;
};

} // namespace platform
