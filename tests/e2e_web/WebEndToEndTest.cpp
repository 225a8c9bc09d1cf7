/*
 * Runs the game as a separate headless program and checks its two contacts with the outside:
 * sending the device token to a web service and handing feedback to a mail program. Each test
 * writes the settings into a temporary data folder, passes a script of commands, and then compares
 * the dumps, the saved preferences, the error output and the requests that a loopback server
 * received. The server has to exist before the data folder, because its base URL goes into the
 * settings.
 */
#include "tests/support/DumpQuery.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/Image.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

using testsupport::dumpsOf;
using testsupport::findId;
using testsupport::LoopbackServer;
using Behaviour = LoopbackServer::Behaviour;

// The settings are written during construction, so they must be complete by then. The readers look
// at files the game leaves behind and are meant for use after a run.
class DataDir : public testsupport::TempDir {
public:
    explicit DataDir(const nlohmann::json& settings) : TempDir("torvanta-e2e-web") { write("settings.json", settings.dump()); }
    // Without a preferences file this gives an empty object, so value() and contains() still work
    // on the result.
    nlohmann::json preferences() const {
        return nlohmann::json::parse(platform::readWholeFile(path() / "preferences.json").value_or("{}"));
    }
    // Trailing newlines are dropped so that the text can be matched inside the request's XML
    // element.
    std::string token() const {
        std::string text = platform::readWholeFile(path() / "push-device-token").value_or("");
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
};

nlohmann::json pushingTo(const std::string& baseURL) {
    return {{"pushRegistration", "token"}, {"deviceRegistrationBaseURL", baseURL}};
}

// Calling this twice with the same folder acts as a second launch of the same installation.
testsupport::ProgramRun runGame(const DataDir& dir, const std::string& script) {
    return testsupport::runProgram(TORVANTA_BINARY,
                                   {"--data-dir", dir.path().string(), "--lang", "en", "--headless", "--script", "-"},
                                   script);
}

// An alert without a title adds an empty string, so the list keeps one entry for each alert.
std::vector<std::string> alertTitles(const nlohmann::json& dump) {
    std::vector<std::string> titles;
    for (const auto& alert : dump["alerts"]) titles.push_back(alert.value("title", ""));
    return titles;
}

// Removes the picture of an earlier run, so that finding a readable image afterwards proves this
// run drew it.
fs::path screenshot(const std::string& name) {
    fs::create_directories(SCREENSHOT_DIR);
    const fs::path shot = fs::path(SCREENSHOT_DIR) / name;
    fs::remove(shot);
    return shot;
}

TEST(WebEndToEnd, ALaunchPostsTheTokenOnceAndRecordsIt) {
    LoopbackServer server;
    DataDir dir(pushingTo(server.baseURL()));
    const auto run = runGame(dir, "wait 1000\ndump -\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(dir.preferences().value("IsDeviceTokenSent", ""), "YES");
    const auto dumps = dumpsOf(run);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0]["alerts"].empty());

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/ws/server.php?wsdl");
    // The token is compared with the one in the data folder, since the test does not choose its
    // value.
    EXPECT_NE(requests[0].body.find("<device_token>" + dir.token() + "</device_token>"), std::string::npos);

    // The next launch, and a return to the foreground, find the token sent.
    ASSERT_EQ(runGame(dir, "background\nforeground\nwait 1000\n").exitStatus, 0);
    // The server's list covers both runs, so a count still at 1 means the second launch sent
    // nothing.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(WebEndToEnd, AnErrorStatusOrNoServerShowsNoConnectionAndRecordsNothing) {
    LoopbackServer failing({{500, "<fault/>"}});
    struct Case {
        const char* what;
        std::string baseURL;
        const char* shot;
    };
    // A server that answers with a failure and one that cannot be reached must look the same to
    // the player. A null shot means that no picture is taken for that case.
    const Case cases[] = {
        {"status 500", failing.baseURL(), "web-no-connection.png"},
        {"not listening", LoopbackServer::refusingBaseURL(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir(pushingTo(c.baseURL));
        std::string script = "wait 1000\n";
        const fs::path shot = c.shot ? screenshot(c.shot) : fs::path();
        if (c.shot) script += "screenshot " + shot.string() + "\n";
        const auto run = runGame(dir, script + "dump -\n");
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const auto dumps = dumpsOf(run);
        ASSERT_EQ(dumps.size(), 1u);
        ASSERT_EQ(alertTitles(dumps[0]), std::vector<std::string>{"No Connection"});
        EXPECT_EQ(dumps[0]["alerts"][0]["buttons"], nlohmann::json::array({"Retry", "Cancel"}));
        EXPECT_EQ(dumps[0]["alerts"][0]["tag"], 1111);
        // The key must be absent altogether; a stored value other than "YES" would fail here too.
        EXPECT_FALSE(dir.preferences().contains("IsDeviceTokenSent"));
        if (c.shot) {
            EXPECT_TRUE(platform::readImageSize(shot).has_value());
        }
    }
}

TEST(WebEndToEnd, RetryShowsPleaseWaitUntilTheStalledExchangeTimesOut) {
    // The behaviours are used in request order: the launch's own request is dropped, which brings
    // up the alert, and the retry is the one that stalls.
    LoopbackServer server({{0, "", Behaviour::Drop}, {0, "", Behaviour::Stall}});
    auto settings = pushingTo(server.baseURL());
    // The limit has to be well below the script's later wait of 4000 ms, so that the second dump
    // sees the timeout's result.
    settings["deviceRegistrationTimeoutSeconds"] = 1;
    DataDir dir(settings);
    const fs::path shot = screenshot("web-please-wait.png");
    // Button 0 is Retry. The picture and the first dump follow it without a wait, while the
    // exchange is still open.
    const auto run = runGame(dir, "wait 1000\nalert 0\nscreenshot " + shot.string() + "\ndump -\nwait 4000\ndump -\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto dumps = dumpsOf(run);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(alertTitles(dumps[0]), std::vector<std::string>{"Please Wait..."});
    EXPECT_EQ(alertTitles(dumps[1]), std::vector<std::string>{"No Connection"});
    // The dropped request and the stalled one both count, so 2 means one retry and no further
    // automatic attempt.
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(platform::readImageSize(shot).has_value());
}

TEST(WebEndToEnd, TheContactButtonOpensTheComposerAndSendHandsOverAMailtoLink) {
    // The recipient has a display name and an address: the composer shows both, while the mailto
    // link carries only the address between the angle brackets.
    DataDir dir(nlohmann::json{{"mailHandler", "always"},
                                {"feedbackRecipient", "Torvanta Feedback <feedback@torvanta.example>"}});
    const fs::path shot = screenshot("web-mail-composer.png");
    const auto run = runGame(dir, "tap rightbarbutton\nwait 500\nscreenshot " + shot.string() +
                                      "\ndump -\ntap mailSendButton\nwait 500\ndump -\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto dumps = dumpsOf(run);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["modal"], "MailComposeViewController");
    // These pointers lead into dumps[0], so they are good only while dumps is alive and unchanged.
    const auto* to = findId(dumps[0]["views"], "mailToLabel");
    const auto* subject = findId(dumps[0]["views"], "mailSubjectLabel");
    ASSERT_TRUE(to && subject);
    EXPECT_EQ((*to)["text"], "Torvanta Feedback <feedback@torvanta.example>");
    EXPECT_EQ((*subject)["text"], "Feedback Quillmere");
    EXPECT_TRUE(dumps[1]["modal"].is_null());
    EXPECT_TRUE(dumps[1]["alerts"].empty());
    // The link is read from the game's error output. The space in the subject has to arrive as
    // %20.
    EXPECT_NE(run.err.find("open URL: mailto:feedback@torvanta.example?subject=Feedback%20Quillmere"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(platform::readImageSize(shot).has_value());
}

TEST(WebEndToEnd, WithoutAMailProgramTheContactButtonExplains) {
    DataDir dir(nlohmann::json{{"mailHandler", "never"}});
    const fs::path shot = screenshot("web-no-mail.png");
    const auto run = runGame(dir, "tap rightbarbutton\nwait 500\nscreenshot " + shot.string() + "\ndump -\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto dumps = dumpsOf(run);
    ASSERT_EQ(dumps.size(), 1u);
    // No composer may open; a single alert takes its place.
    EXPECT_TRUE(dumps[0]["modal"].is_null());
    EXPECT_EQ(alertTitles(dumps[0]), std::vector<std::string>{"Marrowby"});
}

} // namespace
