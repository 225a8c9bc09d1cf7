/*
 * Checks that preferences survive being saved, reloaded, damaged and interrupted. Each test writes
 * through a Preferences object in a temporary folder, then opens a new object on the same path or
 * reads the raw files, so results come from disk and not from memory. Besides the main file, the
 * tests follow its neighbours: .bak holds the previous save, .tmp is the file of a save in
 * progress, and .damaged keeps unreadable content. The damage tests first save twice, giving the
 * main file and the backup different values that show which one was loaded.
 */
#include "tests/support/TempDir.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using testsupport::readText;
using testsupport::TempDir;
using nlohmann::json;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override { setLogSink(nullptr); }

    // Two saves, so that the main file holds `second` and the last good copy `first`.
    void saveTwice(const json& first, const json& second) {
        // One object makes both saves, so keys missing from `second` carry over. With {level 1,
        // coins 40} and then {level 2}, the main file ends with level 2 and coins 40, the backup
        // with level 1 and coins 40.
        Preferences prefs(file);
        for (const auto& [key, value] : first.items()) prefs.setInteger(key, value.get<int>());
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(prefs.synchronize());
        for (const auto& [key, value] : second.items()) prefs.setInteger(key, value.get<int>());
        ASSERT_TRUE(prefs.synchronize());
    }

    TempDir folder;
    // Must stay declared after `folder`, because members are initialised in declaration order and
    // this one uses it.
    fs::path file = folder / "preferences.json";
    std::vector<std::string> logged;
};

TEST_F(PreferencesTest, SavesTypedValuesAndReadsThemBackLeniently) {
    {
        // The inner scope ends this object before the file is read back, so the second object can
        // get its values only from disk.
        Preferences prefs(file);
        EXPECT_TRUE(prefs.loadError().empty());
        prefs.setInteger("totalcoins", 250);
        prefs.setBool("sound", true);
        prefs.setBool("muted", false);
        prefs.setString("name", "Zoë");
        prefs.setStringArray("solved", {"cat", "dog"});
        prefs.setString("gone", "x");
        prefs.removeObject("gone");
        EXPECT_TRUE(prefs.dirty());
        ASSERT_TRUE(prefs.synchronize());
        EXPECT_FALSE(prefs.dirty());
    }
    EXPECT_EQ(json::parse(readText(file)),
              json({{"totalcoins", 250}, {"sound", true}, {"muted", false}, {"name", "Zoë"},
                    {"solved", {"cat", "dog"}}}));

    Preferences prefs(file);
    EXPECT_EQ(prefs.integerForKey("totalcoins"), 250);
    EXPECT_EQ(prefs.stringForKey("name"), "Zoë");
    EXPECT_EQ(prefs.stringArrayForKey("solved"), (std::vector<std::string>{"cat", "dog"}));
    // Reading a value as another type never throws.
    EXPECT_EQ(prefs.integerForKey("sound"), 1);
    EXPECT_EQ(prefs.integerForKey("muted"), 0);
    EXPECT_TRUE(prefs.boolForKey("totalcoins"));
    EXPECT_EQ(prefs.integerForKey("name"), 0);
    EXPECT_TRUE(prefs.stringArrayForKey("name").empty());
    EXPECT_EQ(prefs.stringForKey("solved"), std::nullopt);
    // Absent keys read empty.
    EXPECT_FALSE(prefs.hasObject("absent"));
    EXPECT_EQ(prefs.integerForKey("absent"), 0);
    EXPECT_FALSE(prefs.boolForKey("absent"));
    EXPECT_EQ(prefs.stringForKey("absent"), std::nullopt);
    EXPECT_TRUE(prefs.stringArrayForKey("absent").empty());
}

TEST_F(PreferencesTest, EachSaveKeepsThePreviousGoodFileAndLeavesNoTemporary) {
    saveTwice({{"level", 1}}, {{"level", 2}});
    EXPECT_EQ(json::parse(readText(file))["level"], 2);
    EXPECT_EQ(json::parse(readText(folder / "preferences.json.bak"))["level"], 1);
    EXPECT_FALSE(fs::exists(folder / "preferences.json.tmp"));
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsSavedInsteadOfFailing) {
    Preferences prefs(file);
    // The byte 0xff can't occur in UTF-8, and nlohmann's dump throws on such text by default, so
    // saving has to deal with it explicitly.
    prefs.setString("name", std::string("ab\xff", 3));
    EXPECT_TRUE(prefs.synchronize());
    EXPECT_TRUE(Preferences(file).loadError().empty());
}

TEST_F(PreferencesTest, DamagedTemporaryFileFromACrashIsIgnored) {
    saveTwice({{"level", 1}}, {{"level", 2}});
    // An object cut off before its closing brace, as an interrupted write would leave. Level 9
    // matches neither save, so loading it would show up at once.
    folder.write("preferences.json.tmp", "{\"level\": 9");

    Preferences prefs(file);
    EXPECT_TRUE(prefs.loadError().empty());
    EXPECT_EQ(prefs.integerForKey("level"), 2);
    // The leftover temporary must not block the next save either.
    prefs.setInteger("level", 3);
    ASSERT_TRUE(prefs.synchronize());
    EXPECT_EQ(Preferences(file).integerForKey("level"), 3);
}

TEST_F(PreferencesTest, DamagedFileIsSetAsideAndTheLastGoodCopyUsed) {
    struct Case {
        const char* what;
        // Runs on the main file after both saves, leaving the backup untouched.
        std::function<void(const fs::path&)> damage;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"cut short", [](const fs::path& f) { std::ofstream(f) << "{\"level\": 2, \"co"; }, "not valid JSON"},
        {"empty", [](const fs::path& f) { std::ofstream(f).flush(); }, "not valid JSON"},
        {"not an object", [](const fs::path& f) { std::ofstream(f) << "[1, 2]"; }, "JSON object"},
        {"unreadable", [](const fs::path& f) { fs::remove(f); fs::create_directory(f); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir fresh;
        // saveTwice writes to `file`, so it is pointed at this case's own folder; a backup or
        // .damaged file from the previous case would otherwise affect the result.
        file = fresh / "preferences.json";
        saveTwice({{"level", 1}, {"coins", 40}}, {{"level", 2}});
        c.damage(file);
        // In the last case a directory stands where the file was, so there is no text to compare
        // later.
        const bool wasFile = fs::is_regular_file(file);
        const std::string damagedText = wasFile ? readText(file) : "";

        Preferences prefs(file);
        EXPECT_NE(prefs.loadError().find(file.string()), std::string::npos) << prefs.loadError();
        EXPECT_NE(prefs.loadError().find(c.reason), std::string::npos) << prefs.loadError();
        // Level 1 with coins 40 is the content of the first save, which proves the backup was
        // used: the main file had level 2.
        EXPECT_EQ(prefs.integerForKey("level"), 1);
        EXPECT_EQ(prefs.integerForKey("coins"), 40);
        // The damaged file is kept, never deleted.
        const fs::path aside = fresh / "preferences.json.damaged";
        ASSERT_TRUE(fs::exists(aside));
        if (wasFile) {
            EXPECT_EQ(readText(aside), damagedText);
        }

        // The restored values go back into a good main file; the good copy stays.
        ASSERT_TRUE(prefs.dirty());
        ASSERT_TRUE(prefs.synchronize());
        Preferences reloaded(file);
        EXPECT_TRUE(reloaded.loadError().empty());
        EXPECT_EQ(reloaded.integerForKey("level"), 1);
        EXPECT_EQ(json::parse(readText(fresh / "preferences.json.bak"))["level"], 1);
    }
}

TEST_F(PreferencesTest, DamagedFileAndDamagedCopyStartEmptyAndKeepBoth) {
    saveTwice({{"level", 1}}, {{"level", 2}});
    folder.write("preferences.json", "garbage");
    // The name .damaged is already taken here, so the newly damaged main file must go to
    // .damaged.1 and leave the earlier one as it was.
    folder.write("preferences.json.damaged", "an earlier damaged file");
    folder.write("preferences.json.bak", "more garbage");

    Preferences prefs(file);
    EXPECT_NE(prefs.loadError().find("start empty"), std::string::npos) << prefs.loadError();
    EXPECT_FALSE(prefs.hasObject("level"));
    EXPECT_EQ(readText(folder / "preferences.json.damaged"), "an earlier damaged file");
    EXPECT_EQ(readText(folder / "preferences.json.damaged.1"), "garbage");
    EXPECT_EQ(readText(folder / "preferences.json.bak.damaged"), "more garbage");
}

TEST_F(PreferencesTest, FailedSaveReportsFalseLogsAndStaysDirty) {
    // A regular file stands where the parent folder should be, so the save fails even for root,
    // which a permission-based setup would not ensure.
    folder.write("blocker", "a file where a folder should be");
    Preferences prefs(folder / "blocker" / "preferences.json");
    prefs.setInteger("level", 4);
    EXPECT_FALSE(prefs.synchronize());
    // Staying dirty tells the caller that the change has not reached the disk yet.
    EXPECT_TRUE(prefs.dirty());
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("blocker"), std::string::npos);
}

// A process killed at any instant while saving leaves a whole file from one save or another.
TEST_F(PreferencesTest, KillDuringSavesLeavesAWholeFile) {
    // Microseconds before the kill, spread out so that it lands at different points of the save
    // sequence.
    for (int delayUs : {2000, 9000, 23000, 61000}) {
        SCOPED_TRACE(delayUs);
        TempDir fresh;
        const fs::path target = fresh / "preferences.json";
        const pid_t child = ::fork();
        // This check also guards the kill below: after a failed fork `child` would be -1, and
        // kill(-1) signals every process the user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences prefs(target);
            // The child never leaves this loop, so it can't return into the test runner; only
            // SIGKILL ends it.
            for (int i = 1;; ++i) {
                prefs.setInteger("count", i);
                // The length is derived from the count so that a mix of two saves can be detected:
                // count 5000 must come with 5000 % 4096 = 904 characters.
                prefs.setString("padding", std::string(static_cast<std::size_t>(i % 4096), 'x'));
                prefs.synchronize();
            }
        }
        ::usleep(static_cast<useconds_t>(delayUs));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        Preferences prefs(target);
        EXPECT_TRUE(prefs.loadError().empty()) << prefs.loadError();
        // An early kill may come before the first save has finished; having no main file is then a
        // valid outcome, but a load error is not.
        if (fs::exists(target)) {
            const int count = prefs.integerForKey("count");
            EXPECT_GT(count, 0);
            EXPECT_EQ(prefs.stringForKey("padding")->size(), static_cast<std::size_t>(count % 4096));
        }
    }
}

} // namespace
} // namespace platform
