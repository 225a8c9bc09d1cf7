/*
 * Answers push registrations without a push service, with either a failure or a device token, as
 * the mode says. The token is looked for in memory, then in the data directory, and is otherwise
 * made from random bytes and stored. Registration settles mode and token at once, but posts the
 * delegate call to the main run loop, so the caller has returned before the answer arrives.
 */
#include "platform/services/PushRegistration.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

#include <random>

namespace platform {

namespace {

constexpr const char* kTokenFile = "push-device-token";

std::string toHex(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0xf];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> fromHex(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // After trailing line ends are dropped, exactly 64 digits must remain for the 32 bytes. Only
    // lower-case digits are accepted, which is what toHex writes.
    if (text.size() != 2 * PushRegistration::kTokenSize) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The first digit is the high half: "a7" gives 10 << 4 | 7, which is 167.
        bytes.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return bytes;
}

std::vector<std::uint8_t> freshToken() {
    std::random_device source; // the kernel's random source
    std::vector<std::uint8_t> bytes(PushRegistration::kTokenSize);
    // Each draw supplies one byte; its higher bits are dropped.
    for (auto& b : bytes) b = static_cast<std::uint8_t>(source());
    return bytes;
}

} // namespace

PushRegistration::PushRegistration(PushRegistrationMode mode, std::filesystem::path dataDir)
    : mode_(mode), dataDir_(std::move(dataDir)) {}

std::shared_ptr<PushRegistration> PushRegistration::fromSettings(const Settings& settings, std::filesystem::path dataDir) {
    const std::string value = settings.string("pushRegistration", "fail");
    auto mode = PushRegistrationMode::Fail;
    if (value == "token")
        mode = PushRegistrationMode::Token;
    else if (value != "fail")
        log("push registration: unknown pushRegistration setting \"" + value + "\", registrations will fail");
    // Runs for unknown values too, with the mode still at Fail.
    return std::make_shared<PushRegistration>(mode, std::move(dataDir));
}

// An empty token_ means that none has been loaded or made yet. A missing or unreadable file leads
// quietly to a new token, and a damaged one is logged and then overwritten.
const std::vector<std::uint8_t>& PushRegistration::deviceToken() {
    if (!token_.empty()) return token_;
    const auto file = dataDir_.empty() ? std::filesystem::path() : dataDir_ / kTokenFile;
    if (!file.empty()) {
        if (auto text = readWholeFile(file)) {
            if (auto kept = fromHex(*text)) return token_ = *kept;
            log("push registration: " + file.string() + " is damaged; making a new device token");
        }
    }
    token_ = freshToken();
    // A failed write is only logged. The token still serves this process, but the next start will
    // not find it and makes another.
    if (!file.empty() && !writeFileAtomically(file, toHex(token_) + "\n"))
        log("push registration: cannot keep the device token in " + file.string());
    return token_;
}

void PushRegistration::registerForRemoteNotifications(Application&, int typeMask) {
    lastTypeMask_ = typeMask;
    const bool delivers = mode_ == PushRegistrationMode::Token;
    std::vector<std::uint8_t> token;
    // Fetched before posting, so the callback carries its own copy and does not need this object
    // to be alive when it runs. In Fail mode no token is made or stored.
    if (delivers) token = deviceToken();
    // The answer comes on a later turn, as the phone's push service answers.
    RunLoop::main().post([delivers, token = std::move(token)] {
        auto& app = Application::shared();
        auto delegate = app.sharedDelegate();
        if (!delegate) return;
        if (delivers)
            delegate->application_didRegisterForRemoteNotificationsWithDeviceToken(app, token);
        else
            delegate->application_didFailToRegisterForRemoteNotificationsWithError(
                app, "no push-notification service is available on this computer");
    });
}

} // namespace platform
