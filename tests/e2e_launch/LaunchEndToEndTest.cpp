/*
 * Starts the game as a separate headless process with a complete script, then judges it from
 * outside by its exit status, its dump, its preferences file and its screenshots. Each run gets a
 * data directory that the test owns, and nothing else carries state from one run to the next. Two
 * runs on the same directory therefore stand for two launches by the same player.
 */
#include "tests/support/DumpQuery.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/Image.h"

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

class DataDir : public testsupport::TempDir {
public:
    DataDir() : TempDir("torvanta-e2e-launch") {}
};

testsupport::ProgramRun runGame(const fs::path& dataDir, const std::string& script, const std::string& device = "tall") {
    return testsupport::runProgram(TORVANTA_BINARY,
                                   {"--data-dir", dataDir.string(), "--device", device, "--lang", "en", "--headless",
                                    "--script", "-"},
                                   script);
}

// The `dump -` answer among a run's answers.
nlohmann::json dumpOf(const testsupport::ProgramRun& run) {
    // Gives JSON null when the run answered no dump, so callers can test is_object() before
    // looking inside.
    const auto dumps = testsupport::dumpsOf(run);
    return dumps.empty() ? nullptr : dumps.front();
}

// Missing parts come back as text in brackets, such as "(no barcoinlabel)", so a failed comparison
// says what was absent instead of throwing.
std::string labelText(const nlohmann::json& dump, const std::string& id) {
    if (!dump.is_object() || !dump.contains("views")) return "(no views)";
    const auto* view = testsupport::findId(dump["views"], id);
    return view ? view->value("text", "(no text)") : "(no " + id + ")";
}

} // namespace

TEST(LaunchEndToEnd, FreshDataDirectoryShowsTheHomeScreenWithTheStartingProgress) {
    DataDir dir;
    const auto run = runGame(dir.path(), "dump -\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto dump = dumpOf(run);
    ASSERT_TRUE(dump.is_object()) << run.out;

    EXPECT_EQ(dump["screens"], nlohmann::json::array({"ViewController"}));
    EXPECT_EQ(labelText(dump, "barcoinlabel"), "200");
    EXPECT_EQ(labelText(dump, "barlevellabel"), "1");
    EXPECT_TRUE(dump["alerts"].empty());
}

TEST(LaunchEndToEnd, SecondRunKeepsAChangedBalanceAndDoesNotSeedAgain) {
    DataDir dir;
    // This run only seeds the directory. The assertions below confirm the seed before it is
    // edited; otherwise the second run would prove nothing.
    ASSERT_EQ(runGame(dir.path(), "background\n").exitStatus, 0);
    const auto file = dir.path() / "preferences.json";
    auto saved = nlohmann::json::parse(platform::readWholeFile(file).value_or("{}"));
    ASSERT_EQ(saved.value("totalcoins", 0), 200);
    ASSERT_TRUE(saved.value("firstRun_qmt", false));
    // The balance as an earlier session left it after spending and winning coins.
    saved["totalcoins"] = 347;
    saved["gamelevel_qmo"] = 6;
    // One question fewer leaves 124 of 125, so a second seeding would show in the list's length as
    // well as in the balance.
    saved["allquestionsarray_qmo"].erase(0);
    // Written while no game is running, so no process can overwrite the edit before the second
    // launch reads it.
    ASSERT_TRUE(platform::writeFileAtomically(file, saved.dump()));

    const auto run = runGame(dir.path(), "dump -\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto dump = dumpOf(run);
    EXPECT_EQ(labelText(dump, "barcoinlabel"), "347");
    EXPECT_EQ(labelText(dump, "barlevellabel"), "6");
    // Read again after the second run, because the right labels alone would not show that the file
    // kept its values.
    const auto after = nlohmann::json::parse(platform::readWholeFile(file).value_or("{}"));
    EXPECT_EQ(after["allquestionsarray_qmo"].size(), 124u);
    EXPECT_EQ(after.value("totalcoins", 0), 347);
}

TEST(LaunchEndToEnd, HomeScreenScreenshotOnEachDevice) {
    fs::create_directories(SCREENSHOT_DIR);
    struct Case { const char* device; int width, height; };
    for (const Case c : {Case{"phone", 320, 480}, Case{"tall", 320, 568}, Case{"tablet", 768, 1024}}) {
        SCOPED_TRACE(c.device);
        DataDir dir;
        const fs::path shot = fs::path(SCREENSHOT_DIR) / (std::string("home-") + c.device + ".png");
        // A picture left by an earlier run would otherwise pass the size check even if this run
        // drew none.
        fs::remove(shot);
        const auto run = runGame(dir.path(), "screenshot " + shot.string() + "\n", c.device);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        // Width and height must share one scale: the phone may give 640x960 or 320x480, but not
        // 640x480.
        const auto size = platform::readImageSize(shot);
        ASSERT_TRUE(size.has_value()) << shot;
        // Drawn at twice the point size, or at the point size where the screen is too small.
        EXPECT_TRUE((size->first == 2 * c.width && size->second == 2 * c.height) ||
                    (size->first == c.width && size->second == c.height))
            << size->first << "x" << size->second;
    }
}
