/*
 * Checks the text tables and settings that come with the game: seven localization tables,
 * Info.json and settings.json. For each language it looks up a fixed list of texts in the table
 * and compares the number of format placeholders in key and translation. The settings are mostly
 * judged by their form, through whole-string patterns, while the push setting and the set of store
 * products have to hold known values.
 */
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <regex>

using nlohmann::json;

namespace {

// Every text the game looks up in the localization table.
const char* const kLocalizedTexts[] = {
    "Rate Torvanta",
    "Like Torvanta ? Please Rate us and get 100 Free Coins. It will take less than a minute. Thank you very much "
    "for your support.",
    "No Thankx",
    "Remind Me Later",
    "Congratulations!",
    "You have completed all 300 Levels and hopefully you have enjoyed the game. We will add more puzzles soon.Please "
    "stay tuned.",
    "OK",
    "You dont have enough coins to Reveal a Letter!",
    "You dont have enough coins to Remove some Letters!",
    "You dont have enough coins to Shuffle Letters!",
    "You dont have enough coins to Reveal the Word!",
    "Please buy coins",
    "Cancel",
    "Buy Coins",
    "You have already revealed all the letters!",
    "You may use other options",
    "You Can not avail remove some letters this time.",
    "Instead use Reaveal Answer",
    "Purchase Successful",
    "Coins Successfully Purchased",
    "Purchase UnSuccessful",
    "Please Try Again",
    "Invite Friends",
    "Invite Friends to get 200 Free Coins. Invite Friends now ?",
    "You have earned 200 free coins.",
    "Upload to FaceBook?",
    "Upload the screenshot to %@ Account?",
    "No",
    "Yes",
    "Success",
    "Photo Uploaded Successfully.",
    "Sorry",
    "You can't send a tweet right now, make sure your device has an internet connection and you have at least one "
    "Twitter account setup",
};

// Counts percent signs without parsing the format: %@ counts as one, %% as two.
std::size_t formatCount(const std::string& text) {
    std::size_t n = 0;
    for (auto at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) ++n;
    return n;
}

class LocalizationTable : public testing::TestWithParam<std::string> {};

TEST_P(LocalizationTable, TranslatesEveryLocalizedText) {
    const auto table = content::jsonFile(content::resources() / (GetParam() + ".lproj") / "Localizable.json");
    ASSERT_TRUE(table.is_object());
    // Covers the whole table, including entries that kLocalizedTexts does not name.
    for (const auto& [key, value] : table.items())
        EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << key;
    for (const char* text : kLocalizedTexts) {
        // Has to be fatal: the next check indexes the constant table, which requires the key to
        // exist.
        ASSERT_TRUE(table.contains(text)) << GetParam() << " has no entry for \"" << text << '"';
        // Texts are used as formats: a translation keeps exactly the key's placeholders.
        EXPECT_EQ(formatCount(table[text].get<std::string>()), formatCount(text)) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizationTable, testing::Values("fr", "es", "pt", "de", "nl", "it", "ru"));

TEST(InfoFile, NamesTheGameAndItsVersion) {
    const auto info = content::jsonFile(content::resources() / "Info.json");
    EXPECT_EQ(info.value("CFBundleName", ""), "Torvanta");
    EXPECT_EQ(info.value("CFBundleShortVersionString", ""), "1.0");
    // The version has to be the string 1; value() with a string default throws when the file holds
    // a number.
    EXPECT_EQ(info.value("CFBundleVersion", ""), "1");
    for (const auto& [key, value] : info.items()) EXPECT_TRUE(value.is_string()) << key;
}

// The whole string has to match, not a part of it, and a value that is not a string gives false
// instead of throwing.
bool matches(const json& value, const char* pattern) {
    return value.is_string() && std::regex_match(value.get<std::string>(), std::regex(pattern));
}

TEST(SettingsFile, HoldsTheValuesLeftToTheGame) {
    const auto settings = content::jsonFile(content::resources() / "settings.json");
    EXPECT_TRUE(matches(settings["installTrackingApplicationId"],
                        "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    const auto& secret = settings["installTrackingSecretKey"];
    // The first pattern fixes length and alphabet, the other two ask for at least one lower-case
    // and one upper-case letter; digits are allowed but not required.
    EXPECT_TRUE(matches(secret, "[A-Za-z0-9]{20}") && matches(secret, ".*[a-z].*") && matches(secret, ".*[A-Z].*"))
        << secret;
    EXPECT_TRUE(matches(settings["analyticsApplicationKey"], "[A-Z0-9]{20}"));
    // Takes a lower-case host and an optional path, so a port or a query string fails.
    for (const char* url : {"ratingReviewURL", "storePageURL", "deviceRegistrationBaseURL"})
        EXPECT_TRUE(matches(settings[url], "https://[a-z0-9.-]+(/[A-Za-z0-9/._-]*)?")) << url;
    EXPECT_TRUE(matches(settings["feedbackRecipient"], "[^<>]+ <[^<>@ ]+@[^<> ]+>"));
    EXPECT_TRUE(settings["deviceRegistrationTimeoutSeconds"].is_number_integer() &&
                settings["deviceRegistrationTimeoutSeconds"].get<int>() > 0);
    EXPECT_TRUE(settings["pushRegistration"] == "fail" || settings["pushRegistration"] == "token");

    const auto& products = settings["storeProducts"];
    ASSERT_TRUE(products.is_object());
    // With exactly six entries and each of the six ids found below, no other product can be
    // present.
    EXPECT_EQ(products.size(), 6u);
    for (const char* coins : {"350", "750", "2250", "5000", "12000", "72000"}) {
        const std::string id = std::string("com.corvida.Torvanta.") + coins + "coins";
        ASSERT_TRUE(products.contains(id)) << id;
        EXPECT_TRUE(matches(products[id]["title"], ".+")) << id;
        // A dollar sign, digits and two decimals: $4.99 passes, $5 does not.
        EXPECT_TRUE(matches(products[id]["price"], "\\$[0-9]+\\.[0-9]{2}")) << id;
    }
}

} // namespace
