/*
 * Checks how settings are read from a shipped JSON file with an optional override file laid on
 * top. The fixture writes the shipped file, and each test decides whether an override exists and
 * what it holds before constructing Settings. Lookups then show which file supplied a value or
 * whether the caller's fallback was used.
 */
#include "tests/support/TempDir.h"
#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testsupport::TempDir;
using nlohmann::json;

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        shipped = folder.write("shipped.json", R"({"reachability": "auto", "retries": 3,
            "storeProducts": {"coins100": 0.99, "coins500": 3.99}, "label": "x"})");
    }
    TempDir folder;
    std::filesystem::path shipped;
    // Only a path at this point; no file exists until a test writes one.
    std::filesystem::path override = folder / "settings.json";
};

TEST_F(SettingsTest, OverrideReplacesWholeTopLevelKeys) {
    folder.write("settings.json", R"({"storeProducts": {"coins100": 1.5}, "pushRegistration": "token"})");
    Settings settings(shipped, override);
    EXPECT_TRUE(settings.loadError().empty()) << settings.loadError();
    // Objects are not merged: the shipped coins500 is gone because the override's storeProducts
    // replaces the whole value.
    EXPECT_EQ(settings.value("storeProducts"), json({{"coins100", 1.5}}));
    EXPECT_EQ(settings.string("pushRegistration"), "token");
    EXPECT_EQ(settings.string("reachability"), "auto");
    EXPECT_EQ(settings.integer("retries"), 3);
    // Absent keys and values of another type give the fallback.
    EXPECT_TRUE(settings.value("absent").is_null());
    EXPECT_EQ(settings.integer("label", -1), -1);
    EXPECT_EQ(settings.string("retries", "none"), "none");
}

TEST_F(SettingsTest, MissingOverrideIsFineAndDamagedOneChangesNothing) {
    EXPECT_TRUE(Settings(shipped, override).loadError().empty());
    // The first text is cut short, the second is valid JSON but not an object. Retries must stay
    // 3, so no part of a rejected override is applied.
    for (const char* damaged : {"{\"retries\": 9", "[\"retries\"]"}) {
        folder.write("settings.json", damaged);
        Settings settings(shipped, override);
        EXPECT_NE(settings.loadError().find(override.string()), std::string::npos) << settings.loadError();
        EXPECT_EQ(settings.integer("retries"), 3);
        EXPECT_EQ(settings.string("reachability"), "auto");
    }
}

} // namespace
} // namespace platform
