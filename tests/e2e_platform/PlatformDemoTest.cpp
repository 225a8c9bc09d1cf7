// Runs the demo application as its own program on the real host and SDL backend, headless,
// and drives it with scripts.
#include "tests/support/DumpQuery.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

#include "platform/sdl/SdlImageCodec.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::ProgramRun;

// Each test starts the demo program as a child process and judges it by what comes out: exit
// status, answers on standard output, messages on standard error and files in its data directory.
// A script goes in either as a file through runScript, where the first error ends the run, or over
// standard input, where an error is answered and the run goes on. Runs within one test share the
// data directory, so a later run starts from what an earlier one saved. Preferences are read after
// a run has ended, because the checked events include the one recorded at termination.
class PlatformDemoTest : public ::testing::Test {
protected:
    std::vector<std::string> args(std::vector<std::string> more = {}) const {
        std::vector<std::string> all{"--headless", "--data-dir", dataDir.string(), "--lang", "en"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
    // Runs `script` from a file.
    ProgramRun runScript(const std::string& script, std::vector<std::string> more = {}) const {
        // The script lies beside the data directory, not in it, so a test can delete or damage
        // dataDir without touching the script.
        const fs::path file = dir / "script.txt";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the program opens it.
        std::ofstream(file) << script;
        // Inserting at the front keeps --script next to its value and ahead of a bare argument:
        // {"demo:x"} becomes --script FILE demo:x, after the common options from args().
        more.insert(more.begin(), {"--script", file.string()});
        return testsupport::runProgram(PLATFORM_DEMO, args(more));
    }
    // Parsing throws when the file is missing or is not JSON, which fails the calling test.
    nlohmann::json savedPreferences() const {
        std::ifstream in(dataDir / "preferences.json");
        return nlohmann::json::parse(in);
    }
    // Returns a copy, with JSON null for a view that is not in the tree. Indexing that temporary
    // with ["text"] gives null again, so a missing view shows up as a failed comparison.
    static nlohmann::json viewWithId(const nlohmann::json& tree, const std::string& id) {
        const nlohmann::json* found = testsupport::findId(tree, id);
        return found ? *found : nlohmann::json(nullptr);
    }

    testsupport::TempDir temp{"torvanta-e2e"};
    // Members are initialised in declaration order, so temp must stay above dir, and dir above
    // dataDir. The data directory is only named here, not created.
    fs::path dir = temp.path(), dataDir = dir / "data";
};

TEST_F(PlatformDemoTest, EveryVerbAnswersOkAndTheRunEndsThroughTermination) {
    const ProgramRun run = runScript(
        "# every command once\n"
        "tap helloButton\n"
        "alert 1\n"
        "tap laterButton\n"
        "wait 1000\n"
        "tap-at 85 142\n"
        "tap backButton\n"
        "background\n"
        "foreground\n"
        "resign\n"
        "activate\n"
        "open-url demo:hello\n"
        "screenshot " + (dir / "shot.png").string() + "\n"
        "dump " + (dir / "state.json").string() + "\n"
        "\n"
        "dump -\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    auto lines = run.outLines();
    // The sixteen script lines hold fourteen commands; the comment line and the blank line get no
    // answer.
    ASSERT_EQ(lines.size(), 14u) << run.out;
    // The last line is left out because "dump -" answers with the state itself instead of "ok".
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], "ok") << "answer " << i;

    const auto state = nlohmann::json::parse(lines.back());
    std::ifstream saved(dir / "state.json");
    // No command that changes the state stands between the two dumps, so the file and the printed
    // answer must agree.
    EXPECT_EQ(nlohmann::json::parse(saved), state);
    EXPECT_THAT(state["screens"], ElementsAre("DemoScreen"));
    EXPECT_EQ(viewWithId(state["views"], "statusLabel")["text"], "Opened demo:hello");

    const auto prefs = savedPreferences();
    EXPECT_EQ(prefs["launches"], 1);
    // After the first "active", "background" gives resign and background, "foreground" gives
    // foreground and active, "resign" and "activate" give one event each, and the end of the run
    // adds terminate.
    EXPECT_EQ(prefs["events"], nlohmann::json({"active", "resign", "background", "foreground", "active", "resign",
                                                "active", "terminate"}));
}

TEST_F(PlatformDemoTest, DumpShowsScreensModalViewsAndAlerts) {
    const ProgramRun run = runScript("tap nextButton\ndump -\ntap backButton\ntap modalButton\ndump -\n"
                                     "tap closeButton\ntap helloButton\ndump -\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto lines = run.outLines();
    // Eight commands give eight answers; the dumps are the second, fifth and eighth, hence indexes
    // 1, 4 and 7 below.
    ASSERT_EQ(lines.size(), 8u) << run.out;

    const auto pushed = nlohmann::json::parse(lines[1]);
    EXPECT_THAT(pushed["screens"], ElementsAre("DemoScreen", "DetailScreen"));
    EXPECT_TRUE(pushed["modal"].is_null());
    EXPECT_EQ(pushed["views"]["subviews"][0]["id"], "backButton");

    const auto presented = nlohmann::json::parse(lines[4]);
    EXPECT_EQ(presented["modal"], "ModalScreen");
    // While a modal screen is up, the dumped tree is that screen's own, so its close button comes
    // first.
    EXPECT_EQ(presented["views"]["subviews"][0]["id"], "closeButton");

    const auto alerted = nlohmann::json::parse(lines[7]);
    // Comparing the whole array also proves that just one alert is up and that its buttons keep
    // their order.
    EXPECT_EQ(alerted["alerts"], nlohmann::json::parse(R"([{"title":"Hello","message":"You tapped the button",
                                                            "buttons":["Close","Again"],"tag":3}])"));
    // Alerts are listed apart from the views, so the button behind the alert is still found in the
    // tree.
    const auto hello = viewWithId(alerted["views"], "helloButton");
    EXPECT_EQ(hello["class"], "Button");
    // Numbers in JSON values compare by value, so a frame dumped as 20.0 still equals 20 here.
    EXPECT_EQ(hello["frame"], nlohmann::json({20, 40, 130, 44}));
    EXPECT_EQ(hello["tag"], 7);
    EXPECT_EQ(hello["title"], "Hello");
    EXPECT_EQ(hello["hidden"], false);
}

TEST_F(PlatformDemoTest, AnErrorInAFileStopsTheRunWithStatusTwoNamingTheLine) {
    struct Case {
        std::string script; // each ends with a line that must not run
        int line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"tap helloButton\nalert 0\ntap coveredButton\n", 3, "view coveredButton is covered"},
        {"# nothing yet\nalert 0\n", 2, "no alert is shown"},
        {"tap nope\n", 1, "no view nope on the frontmost screen"},
        {"tap helloButton\ntap laterButton\n", 2, "no view laterButton on the frontmost screen (an alert is in front)"},
        {"wait 10\n\nfly away\n", 3, "unknown command 'fly'"},
        {"tap-at 1\n", 1, "tap-at needs two numbers, X and Y in points"},
    };
    for (const Case& c : cases) {
        // With the old preferences gone, the events read below can come from this case's run
        // alone.
        fs::remove_all(dataDir);
        // Had the added "background" run, resign and background would stand between active and
        // terminate in the saved events.
        const ProgramRun run = runScript(c.script + "background\n");
        EXPECT_EQ(run.exitStatus, 2) << c.script;
        ASSERT_FALSE(run.outLines().empty()) << c.script;
        // Commands before the failing one have already answered "ok", so the error is looked for
        // in the last line.
        EXPECT_EQ(run.outLines().back(), "error: line " + std::to_string(c.line) + ": " + c.message);
        // Log lines may come before it; the error is the last thing said.
        EXPECT_THAT(run.err, ::testing::EndsWith("torvanta: " + (dir / "script.txt").string() + ":" +
                                                 std::to_string(c.line) + ": " + c.message + "\n"));
        // Nothing after the failing line ran, and the run still ended through termination.
        EXPECT_EQ(savedPreferences()["events"], nlohmann::json({"active", "terminate"})) << c.script;
    }
}

TEST_F(PlatformDemoTest, StandardInputIsAnsweredLineByLineAndErrorsDoNotStopIt) {
    testsupport::RunningProgram program(PLATFORM_DEMO, args({"--script", "-"}));
    // Each answer arrives before the next command is sent.
    program.writeLine("tap helloButton");
    EXPECT_EQ(program.readLine(), "ok");
    program.writeLine("# a comment gets no answer");
    program.writeLine("tap helloButton");
    // The comment line got no answer, or that answer would be read here instead. The first tap
    // raised the alert that now blocks the second, and the message carries no line number as it
    // does for a script file.
    EXPECT_EQ(program.readLine(), "error: no view helloButton on the frontmost screen (an alert is in front)");
    program.writeLine("alert 1");
    EXPECT_EQ(program.readLine(), "ok");
    program.writeLine("dump -");
    const auto dumped = program.readLine();
    // readLine may give nothing, so the result is checked before it is dereferenced.
    ASSERT_TRUE(dumped);
    EXPECT_EQ(viewWithId(nlohmann::json::parse(*dumped)["views"], "statusLabel")["text"], "Alert button 1");
    const ProgramRun rest = program.finish();
    EXPECT_EQ(rest.exitStatus, 0) << rest.err;
    // finish hands back output not yet read, so an empty string shows that no command was answered
    // twice.
    EXPECT_EQ(rest.out, "");
}

TEST_F(PlatformDemoTest, AScreenshotIsAPngOfTheWindowAtTwiceItsPoints) {
    const fs::path shot = dir / "tall.png";
    // No display at all: the offscreen driver draws.
    const ProgramRun run = testsupport::runProgram(
        PLATFORM_DEMO, args({"--device", "tall", "--script", "-"}), "screenshot " + shot.string() + "\n",
        {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "ok\n");

    platform::SdlImageCodec codec;
    const auto pixels = codec.decode(shot);
    ASSERT_TRUE(pixels);
    // The tall device's window is 320 by 568 points, drawn at two pixels a point.
    EXPECT_EQ(pixels->width, 640);
    EXPECT_EQ(pixels->height, 1136);
    auto at = [&](int x, int y) {
        // Rows follow each other without padding, four bytes a pixel: (60, 130) starts at byte
        // (130 * 640 + 60) * 4 = 333040. The cast comes first so that the whole sum is done in
        // size_t.
        const unsigned char* p = &pixels->rgba[(static_cast<std::size_t>(y) * 640 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // The screen's background (#203040) under the status bar, and a button (#3a6ea5) on it.
    EXPECT_EQ(at(600, 1000), (std::vector<int>{0x20, 0x30, 0x40, 255}));
    // Positions here are pixels, so (60, 130) is the point (30, 65).
    EXPECT_EQ(at(60, 130), (std::vector<int>{0x3a, 0x6e, 0xa5, 255}));
    // The status bar is black.
    EXPECT_EQ(at(150, 4), (std::vector<int>{0, 0, 0, 255}));
}

TEST_F(PlatformDemoTest, ASecondInstanceOnTheSameDataDirectoryIsRefused) {
    testsupport::RunningProgram first(PLATFORM_DEMO, args({"--script", "-"}));
    first.writeLine("wait 1");
    // Waiting for this answer proves that the first program is up and holds the directory before
    // the second one starts.
    ASSERT_EQ(first.readLine(), "ok");

    const ProgramRun second = testsupport::runProgram(PLATFORM_DEMO, args({"--script", "-"}), "dump -\n");
    // Status 1 sets this refusal apart from usage and script errors, which end with 2.
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_THAT(second.err, HasSubstr("already running"));
    EXPECT_THAT(second.err, HasSubstr(dataDir.string()));

    // finish must come before the next run, since the directory stays taken while the first
    // program lives.
    EXPECT_EQ(first.finish().exitStatus, 0);
    // Once the first has ended, the directory is free again.
    EXPECT_EQ(testsupport::runProgram(PLATFORM_DEMO, args({"--script", "-"}), "wait 1\n").exitStatus, 0);
}

TEST_F(PlatformDemoTest, UsageErrorsExitWithStatusTwoAndAClearMessage) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frobnicate"}, "torvanta: unknown option '--frobnicate'"},
        {{"--device", "watch"}, "torvanta: unknown device 'watch' (use phone, tall or tablet)"},
        {{"--script"}, "torvanta: --script needs a value"},
    };
    for (const auto& [arguments, message] : cases) {
        // args() is left out so that the arguments under test stand alone; a lone --script then
        // has nothing after it to take as its value.
        const ProgramRun run = testsupport::runProgram(PLATFORM_DEMO, arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_THAT(run.err, HasSubstr(message));
        EXPECT_THAT(run.err, HasSubstr("usage: torvanta"));
    }
    const ProgramRun help = testsupport::runProgram(PLATFORM_DEMO, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    // Help that was asked for goes to standard output with status 0, while the usage text after an
    // error goes to standard error.
    EXPECT_THAT(help.out, HasSubstr("--data-dir DIR"));
}

TEST_F(PlatformDemoTest, ProgressIsKeptAcrossRunsAndAUrlArgumentIsHandedOver) {
    ASSERT_EQ(runScript("wait 1\n").exitStatus, 0);
    const ProgramRun second = runScript("dump -\n", {"demo:from-the-command-line"});
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    EXPECT_EQ(savedPreferences()["launches"], 2);
    const auto state = nlohmann::json::parse(second.outLines().at(0));
    // The dump is the script's first command, so the URL had been delivered before the script
    // began.
    EXPECT_EQ(viewWithId(state["views"], "statusLabel")["text"], "Opened demo:from-the-command-line");
}

TEST_F(PlatformDemoTest, DamagedProgressIsSetAsideAndThePlayerIsTold) {
    fs::create_directories(dataDir);
    // The JSON breaks off inside an array, so it cannot be parsed although its start looks sound.
    std::ofstream(dataDir / "preferences.json") << "{\"launches\": 4, \"events\": [";
    // The dump comes first to catch the alert raised at startup; "alert 0" then answers it.
    const ProgramRun run = runScript("dump -\nalert 0\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto state = nlohmann::json::parse(run.outLines().at(0));
    ASSERT_EQ(state["alerts"].size(), 1u);
    EXPECT_EQ(state["alerts"][0]["title"], "Saved progress could not be read");
    EXPECT_EQ(state["alerts"][0]["message"], "No good copy was found, so the game starts afresh. The damaged file is "
                                             "kept in " + dataDir.string() + ".");
    EXPECT_TRUE(fs::exists(dataDir / "preferences.json.damaged"));
    EXPECT_THAT(run.err, HasSubstr("preferences"));
    // The count starts again at 1 and not at 5, so nothing was taken from the damaged file's
    // launches of 4.
    EXPECT_EQ(savedPreferences()["launches"], 1);

    // With a good copy beside it, that copy's progress is what the game goes on from.
    std::ofstream(dataDir / "preferences.json") << "not json";
    const ProgramRun again = runScript("dump -\n");
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_THAT(nlohmann::json::parse(again.outLines().at(0))["alerts"][0]["message"].get<std::string>(),
                HasSubstr("Your progress was restored from the last good copy."));
    // The copy held the previous run's count of 1, and this launch makes it 2; a fresh start would
    // have given 1.
    EXPECT_EQ(savedPreferences()["launches"], 2);
}

} // namespace
