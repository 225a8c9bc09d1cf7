/*
 * Tests how platform::Bundle finds files, reads Info.json and supplies translated strings, on a
 * small bundle written afresh to a temporary folder for each fixture test. Lookups on a local
 * Bundle need no shared state, but localizedString works through the main bundle and a cached
 * table, so those tests install a main bundle first. The last test feeds the table parser
 * directly.
 */
#include "tests/support/TempDir.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform {
namespace {

using testsupport::TempDir;

class BundleTest : public ::testing::Test {
protected:
    BundleTest() {
        // The version is a JSON number on purpose: infoValue must give it back as the text "7".
        folder.write("Info.json", R"({"CFBundleName": "Torvanta", "CFBundleVersion": 7})");
        folder.write("images/top-bar.png", "plain");
        folder.write("fr.lproj/top-bar.png", "french");
        folder.write("fr.lproj/only-french.png", "french");
        // The Russian folder has a file one level further down and no string table, which serves
        // both the nested lookup and the case without a table.
        folder.write("ru.lproj/keys/nested.png", "russian");
        folder.write("lists/words.txt", "cat");
        folder.write("fr.lproj/Localizable.json", R"({"Play": "Jouer", "Empty": ""})");
        // The string is left open, so this table cannot be parsed.
        folder.write("de.lproj/Localizable.json", R"({"Play": "Spiel)");
    }
    // The main bundle, the cached table and the log sink outlive a test. A sink left in place
    // would also keep a reference to a test's local vector.
    void TearDown() override {
        Bundle::setMain(nullptr);
        resetLocalizedStrings();
        setLogSink(nullptr);
    }

    // The file a lookup found, relative to the bundle, or "" when none.
    std::string found(const Bundle& bundle, const std::string& name, const std::string& type = "") {
        auto path = bundle.pathForResource(name, type);
        return path ? path->lexically_relative(folder.path()).string() : "";
    }

    // Makes a bundle of the folder the main one, in `localization`, with no table cached.
    std::shared_ptr<Bundle> installMain(const std::string& localization) {
        auto bundle = std::make_shared<Bundle>(folder.path());
        bundle->setLocalization(localization);
        Bundle::setMain(bundle);
        resetLocalizedStrings();
        return bundle;
    }

    TempDir folder;
};

TEST_F(BundleTest, LocalizedFilesWinForTheBundlesLocalizationOnly) {
    struct Case {
        std::string localization, name, type, expected;
    };
    // With "fr" the copy in fr.lproj wins over images/top-bar.png; "de" has no copy and falls back
    // to the plain one. A file that exists only in French stays hidden from other localizations.
    // The extension may be part of the name, but "words" without one finds nothing.
    const std::vector<Case> cases = {
        {"", "top-bar", "png", "images/top-bar.png"},
        {"fr", "top-bar", "png", "fr.lproj/top-bar.png"},
        {"fr", "top-bar.png", "", "fr.lproj/top-bar.png"},
        {"de", "top-bar", "png", "images/top-bar.png"},
        {"", "only-french", "png", ""},
        {"ru", "only-french", "png", ""},
        {"fr", "only-french", "png", "fr.lproj/only-french.png"},
        {"ru", "nested", "png", "ru.lproj/keys/nested.png"},
        {"fr", "words", "txt", "lists/words.txt"},
        {"", "words", "", ""},
        {"", "missing", "png", ""},
    };
    // One bundle serves all rows, so a new localization must take effect on the next lookup.
    Bundle bundle(folder.path());
    for (const auto& c : cases) {
        bundle.setLocalization(c.localization);
        EXPECT_EQ(found(bundle, c.name, c.type), c.expected) << c.localization << " " << c.name << "." << c.type;
    }
    EXPECT_EQ(bundle.localizations(), (std::vector<std::string>{"de", "fr", "ru"}));
    EXPECT_EQ(bundle.contentsOfResource("words", "txt"), "cat");
}

TEST_F(BundleTest, InfoValuesComeFromInfoJson) {
    Bundle bundle(folder.path());
    EXPECT_EQ(bundle.infoValue("CFBundleName"), "Torvanta");
    EXPECT_EQ(bundle.infoValue("CFBundleVersion"), "7");
    EXPECT_EQ(bundle.infoValue("CFBundleShortVersionString"), "");
    // A folder that doesn't exist gives empty values and no exception.
    EXPECT_EQ(Bundle(folder / "nowhere").infoValue("CFBundleName"), "");
}

TEST_F(BundleTest, LocalizedStringFallsBackToTheKey) {
    auto bundle = installMain("fr");
    EXPECT_EQ(localizedString("Play"), "Jouer");
    EXPECT_EQ(localizedString("Not translated"), "Not translated");
    // An empty translation counts as missing, so the key is shown and not a blank.
    EXPECT_EQ(localizedString("Empty"), "Empty");

    // The strings are not reset here: the change of localization alone must keep the French table
    // from being used.
    bundle->setLocalization("ru"); // no table at all
    EXPECT_EQ(localizedString("Play"), "Play");
    bundle->setLocalization("");
    EXPECT_EQ(localizedString("Play"), "Play");
}

TEST_F(BundleTest, MalformedTableIsLoggedOnceAndIgnored) {
    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    installMain("de");
    EXPECT_EQ(localizedString("Play"), "Play");
    // The second lookup must not report the broken table again, hence the single log line expected
    // below.
    EXPECT_EQ(localizedString("Play"), "Play");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("de.lproj"), std::string::npos) << logged[0];
}

TEST(StringsTable, ParsesFlatObjectsAndRejectsAnythingElse) {
    EXPECT_EQ(parseStringsTable(R"({"Play": "Jouer", "Ünïcode": "ü"})"),
              (std::map<std::string, std::string>{{"Play", "Jouer"}, {"Ünïcode", "ü"}}));
    EXPECT_TRUE(parseStringsTable("{}").empty());
    // Values must be strings: a number, a nested object or null makes the whole table fail, as do
    // empty text and a top level that isn't an object.
    for (const char* bad : {"", "{", "[]", "\"text\"", R"({"a": 1})", R"({"a": {"b": "c"}})", R"({"a": null})"})
        EXPECT_THROW(parseStringsTable(bad), std::runtime_error) << bad;
}

} // namespace
} // namespace platform
