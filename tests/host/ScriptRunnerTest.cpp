/*
 * Drives platform::ScriptRunner against a launched demo app and checks its answers word for word.
 * Single lines go through execute, whole scripts through runFile and runStream, which treat errors
 * differently: a file stops at the first one, a stream carries on. Effects are then read back from
 * the test world, such as the alert in front, the stored events and the state dump.
 */
#include "tests/e2e_platform/DemoApp.h"
#include "tests/support/TestWorld.h"

#include "platform/host/ScriptRunner.h"

#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Members are built in the order declared and destroyed in reverse, so the world outlives the
// automation and the runner, and the runner goes before the automation it was given.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() { world.launch(std::make_shared<demo::DemoDelegate>()); }

    std::string answer(const std::string& line) {
        const auto reply = runner.execute(line);
        return reply ? reply->text : "<none>";
    }
    std::filesystem::path writeScript(const std::string& text) {
        const auto path = world.dataDir() / "script.txt";
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the path is handed to the runner.
        std::ofstream(path) << text;
        return path;
    }
    std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    testsupport::TestWorld world;
    platform::Automation automation;
    platform::ScriptRunner runner{automation};
};

TEST_F(ScriptRunnerTest, CommentsAndBlankLinesAnswerNothing) {
    EXPECT_EQ(answer(""), "<none>");
    EXPECT_EQ(answer("   \t"), "<none>");
    EXPECT_EQ(answer("# tap helloButton"), "<none>");
    EXPECT_EQ(answer("  # indented"), "<none>");
    // A tap on helloButton would have raised an alert, so this shows that the commented line was
    // not run.
    EXPECT_EQ(world.frontAlert(), nullptr);
}

// The order matters: "alert 1" answers the alert raised by the tap before it, clearing the way for
// the next taps. The later "tap 7" finds a view by tag instead of identifier, through a tab and
// stray spaces, and its alert is the one checked at the end.
TEST_F(ScriptRunnerTest, EachVerbAnswersOk) {
    EXPECT_EQ(answer("tap helloButton"), "ok");
    EXPECT_EQ(answer("alert 1"), "ok");
    EXPECT_EQ(answer("tap laterButton"), "ok");
    EXPECT_EQ(answer("wait 1000"), "ok");
    EXPECT_EQ(answer("tap-at 85 142"), "ok");
    EXPECT_EQ(answer("tap backButton"), "ok");
    for (const char* verb : {"background", "foreground", "resign", "activate"}) EXPECT_EQ(answer(verb), "ok") << verb;
    EXPECT_EQ(answer("open-url demo:x"), "ok");
    EXPECT_EQ(answer("  tap\t7  "), "ok");
    EXPECT_EQ(world.frontAlert()->title(), "Hello");
    // The launch gives the first "active". Going to the background adds "resign" and "background",
    // coming back adds "foreground" and "active", and the last two verbs add one event each.
    EXPECT_THAT(world.prefs().stringArrayForKey("events"),
                ElementsAre("active", "resign", "background", "foreground", "active", "resign", "active"));
}

TEST_F(ScriptRunnerTest, DumpAnswersOneLineOfJsonOrWritesAFile) {
    const std::string text = answer("dump -");
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Compared as parsed JSON, so spacing and layout of the text don't matter.
    EXPECT_EQ(nlohmann::json::parse(text), world.dump());

    const auto file = world.dataDir() / "state.json";
    EXPECT_EQ(answer("dump " + file.string()), "ok");
    std::ifstream in(file);
    EXPECT_EQ(nlohmann::json::parse(in), world.dump());
    // A missing folder is reported and not created.
    EXPECT_EQ(answer("dump /no/such/folder/state.json"), "error: could not write /no/such/folder/state.json");
}

TEST_F(ScriptRunnerTest, BadCommandsAnswerAnError) {
    // Verbs are case-sensitive, and tap-at wants exactly two numbers, so one and three both fail.
    // "alert 0" is well formed and fails only because no alert is up, which holds as long as no
    // earlier row raises one.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"jump 3", "error: unknown command 'jump'"},
        {"TAP helloButton", "error: unknown command 'TAP'"},
        {"tap", "error: tap needs a view identifier or tag"},
        {"tap coveredButton", "error: view coveredButton is covered"},
        {"tap-at 10", "error: tap-at needs two numbers, X and Y in points"},
        {"tap-at 10 20 30", "error: tap-at needs two numbers, X and Y in points"},
        {"tap-at x y", "error: tap-at needs two numbers, X and Y in points"},
        {"alert", "error: alert needs a button number"},
        {"alert one", "error: alert needs a button number, got 'one'"},
        {"alert 0", "error: no alert is shown"},
        {"wait", "error: wait needs milliseconds"},
        {"wait -5", "error: wait needs a number of milliseconds, got '-5'"},
        {"wait 1.5", "error: wait needs a number of milliseconds, got '1.5'"},
        {"background now", "error: background takes no argument"},
        {"open-url", "error: open-url needs a URL"},
        {"screenshot", "error: screenshot needs a file name"},
        {"screenshot shot.png", "error: this backend takes no screenshots"},
        {"dump", "error: dump needs a file name or -"},
    };
    for (const auto& [line, expected] : table) EXPECT_EQ(answer(line), expected) << line;
    EXPECT_EQ(world.frontAlert(), nullptr);
}

TEST_F(ScriptRunnerTest, AFileStopsAtTheFirstErrorNamingItsLine) {
    const auto script = writeScript("# a comment\n\ntap laterButton\ntap coveredButton\ntap helloButton\n");
    std::ostringstream out, err;
    EXPECT_EQ(runner.runFile(script, out, err), 2);
    EXPECT_THAT(lines(out.str()), ElementsAre("ok", "error: line 4: view coveredButton is covered"));
    EXPECT_EQ(err.str(), "torvanta: " + script.string() + ":4: view coveredButton is covered\n");
    EXPECT_EQ(world.frontAlert(), nullptr) << "line 5 must not run";
}

TEST_F(ScriptRunnerTest, AFileThatSucceedsGivesStatusZero) {
    std::ostringstream out, err;
    // The last line has no newline at its end and must still run.
    EXPECT_EQ(runner.runFile(writeScript("tap helloButton\nalert 0"), out, err), 0);
    EXPECT_THAT(lines(out.str()), ElementsAre("ok", "ok"));
    EXPECT_EQ(err.str(), "");

    // The same streams are used again; err was empty until now, so the message found comes from
    // this call.
    EXPECT_EQ(runner.runFile(world.dataDir() / "missing.txt", out, err), 2);
    EXPECT_THAT(err.str(), HasSubstr("cannot read the script"));
}

TEST_F(ScriptRunnerTest, AStreamAnswersEveryCommandAndGoesOnAfterErrors) {
    // "alert 9" fails but leaves the alert up, so "alert 1" can still answer it. With two buttons,
    // 0 and 1 are the valid numbers.
    std::istringstream in("tap nothing\n# quiet\ntap helloButton\nalert 9\nalert 1\n");
    std::ostringstream out;
    // The status is 0 despite the errors, which appear in the answers alone and without a line
    // number.
    EXPECT_EQ(runner.runStream(in, out), 0);
    EXPECT_THAT(lines(out.str()), ElementsAre("error: no view nothing on the frontmost screen", "ok",
                                              "error: the alert has no button 9 (it has 2)", "ok"));
}

} // namespace
