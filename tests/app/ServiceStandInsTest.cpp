#include "LaunchSupport.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/services/Analytics.h"
#include "platform/services/InstallTracking.h"
#include "platform/services/PushRegistration.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using launchtest::ScratchDir;
using platform::PushRegistration;
using platform::PushRegistrationMode;

namespace {

// A file that can't be read gives an empty string, so callers need a check that fails on empty
// text.
std::string fileText(const fs::path& file) { return platform::readWholeFile(file).value_or(""); }

} // namespace

TEST(ServiceLogs, RecordWhatTheClientsAreGivenButNeverTheKeys) {
    ScratchDir dir;
    platform::InstallTracking tracking(dir.path() / "install-tracking.log");
    platform::Analytics analytics(dir.path() / "analytics.log");

    tracking.connect("0c6f1c2e-5d0b-4a8e-9f6e-2b7d3c1a9e44", "SecretKey0123456789x");
    analytics.startSession("ANALYTICSKEY01234567");
    analytics.logEvent("Reveal Letter hint taken.");

    const auto trackingLog = fileText(dir.path() / "install-tracking.log");
    const auto analyticsLog = fileText(dir.path() / "analytics.log");
    EXPECT_NE(trackingLog.find("0c6f1c2e-5d0b-4a8e-9f6e-2b7d3c1a9e44"), std::string::npos);
    EXPECT_NE(analyticsLog.find("startSession"), std::string::npos);
    EXPECT_NE(analyticsLog.find("Reveal Letter hint taken."), std::string::npos);
    // These absence checks would also pass on an empty log; the finds above rule that out by
    // requiring text from the same calls.
    EXPECT_EQ(trackingLog.find("SecretKey0123456789x"), std::string::npos);
    EXPECT_EQ(analyticsLog.find("ANALYTICSKEY01234567"), std::string::npos);
    EXPECT_TRUE(tracking.isConnected());
    EXPECT_EQ(analytics.loggedEvents(), std::vector<std::string>{"Reveal Letter hint taken."});
}

TEST(PushRegistrationSetting, SelectsTheAnswerAndTreatsUnknownValuesAsFailure) {
    const std::pair<nlohmann::json, PushRegistrationMode> cases[] = {
        {nullptr, PushRegistrationMode::Fail},
        {"fail", PushRegistrationMode::Fail},
        {"token", PushRegistrationMode::Token},
        {"sometimes", PushRegistrationMode::Fail},
    };
    for (const auto& [value, mode] : cases) {
        platform::Settings settings;
        // A null case leaves the setting out altogether instead of storing null, so it tests the
        // default, which is Fail.
        if (!value.is_null()) settings.set("pushRegistration", value);
        EXPECT_EQ(PushRegistration::fromSettings(settings, {})->mode(), mode) << value.dump();
    }
}

// The second object on the same folder must return the first one's token, while another folder
// must yield a different one. A token fixed in the code would fail that last check.
TEST(PushRegistrationToken, IsMadeOnceAndKeptInTheDataDirectory) {
    ScratchDir dir;
    const auto first = PushRegistration(PushRegistrationMode::Token, dir.path()).deviceToken();
    const auto again = PushRegistration(PushRegistrationMode::Token, dir.path()).deviceToken();
    ScratchDir other;
    const auto elsewhere = PushRegistration(PushRegistrationMode::Token, other.path()).deviceToken();

    EXPECT_EQ(first.size(), PushRegistration::kTokenSize);
    EXPECT_EQ(again, first);
    EXPECT_NE(elsewhere, first);
    // The file holds two characters for each token byte and one more, so it is longer than the
    // token that deviceToken returns.
    EXPECT_EQ(fileText(dir.path() / "push-device-token").size(), 2 * PushRegistration::kTokenSize + 1);

    // A damaged file is replaced by a fresh token rather than delivering garbage.
    platform::writeFileAtomically(dir.path() / "push-device-token", "not a token\n");
    const auto replaced = PushRegistration(PushRegistrationMode::Token, dir.path()).deviceToken();
    EXPECT_EQ(replaced.size(), PushRegistration::kTokenSize);
    // Reading once more shows that the replacement was saved: a token made afresh on each call
    // would have the right size but differ here.
    EXPECT_EQ(PushRegistration(PushRegistrationMode::Token, dir.path()).deviceToken(), replaced);
}
