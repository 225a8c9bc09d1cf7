/*
 * Runs the device token exchange against a loopback server and checks both ends: the requests
 * received, and the preference, alerts and activity indicator in the game. A launch delivers the
 * token and posts it. Success records IsDeviceTokenSent; a failed exchange brings up an alert
 * whose Retry posts again and whose Cancel gives up until the token is next delivered. The server
 * is created before the game, because its base URL is part of the settings the game starts with.
 */
#include "tests/support/LoopbackServer.h"
#include "WebWorld.h"

#include "app/AppManager.h"
#include "app/WebManager.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using webtest::LaunchedGame;
using testsupport::LoopbackServer;
using Behaviour = LoopbackServer::Behaviour;

const char* const kNoConnectionMessage = "The internet connection appears to be offline.\n or slow connectivity signals.";

// This installation's token, as the push stand-in keeps it.
std::string tokenOf(testsupport::TestWorld& world) {
    // A missing file reads as empty text. Trailing line feeds are dropped so that the result can
    // be compared with the digits in a request body.
    std::string text = platform::readWholeFile(world.dataDir() / "push-device-token").value_or("");
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool tokenSent(testsupport::TestWorld& world) { return world.prefs().hasObject("IsDeviceTokenSent"); }

bool indicatorOn() { return platform::Application::shared().isNetworkActivityIndicatorVisible(); }

void expectNoConnectionAlert(testsupport::TestWorld& world) {
    const auto* alert = world.frontAlert();
    // A failed assertion here leaves just this helper; the calling test carries on.
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "No Connection");
    EXPECT_EQ(alert->message(), kNoConnectionMessage);
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"Retry", "Cancel"}));
    EXPECT_EQ(alert->tag(), 1111);
}

TEST(TokenExchange, ALaunchPostsTheTokenOnceAsTheSoapRequest) {
    LoopbackServer server;
    LaunchedGame game(webtest::pushingTo(server.baseURL()));
    auto& world = game.world();
    // The exchange runs while time passes in the world, so the test waits for its recorded outcome
    // before it looks at the server.
    ASSERT_TRUE(game.waitFor([&] { return tokenSent(world); }));
    EXPECT_EQ(world.prefs().stringForKey("IsDeviceTokenSent"), "YES");
    EXPECT_EQ(game.alertCount(), 0u);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    const std::string token = tokenOf(world);
    // Thirty-two bytes as hex. The check also keeps an empty token from slipping into the expected
    // body below.
    ASSERT_EQ(token.size(), 64u);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/ws/server.php?wsdl");
    EXPECT_EQ(request.body,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
              "<soap:Body>\n"
              "<registerDevice><device_token>" +
                  token + "</device_token></registerDevice></soap:Body>\n</soap:Envelope>");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
    // The client's own Host and Accept, and ours; nothing else (no SOAP action).
    std::vector<std::string> names;
    for (const auto& [name, value] : request.headers) names.push_back(name);
    // Sorted because the test is about which headers are sent, not their order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Accept", "Content-Length", "Content-Type", "Host"}));

    // Later deliveries of the token find it sent.
    world.automation().background();
    // Returning to the foreground delivers the token again. The wait gives an unwanted second
    // request time to arrive before the count is checked.
    world.automation().foreground();
    world.wait(300);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(TokenExchange, OnlyASuccessStatusCountsAsSent) {
    struct Case {
        int status;
        bool sent;
    };
    for (const Case c : {Case{200, true}, Case{204, true}, Case{404, false}, Case{500, false}, Case{503, false}}) {
        SCOPED_TRACE(c.status);
        // A 204 reply has no content by definition, so its body is left empty.
        LoopbackServer server({{c.status, c.status == 204 ? "" : "<reply/>"}});
        LaunchedGame game(webtest::pushingTo(server.baseURL()));
        auto& world = game.world();
        // Waits for either outcome, so a wrong one shows up in the comparison below instead of as
        // a timeout.
        ASSERT_TRUE(game.waitFor([&] { return tokenSent(world) || world.frontAlert(); }));
        EXPECT_EQ(tokenSent(world), c.sent);
        if (c.sent) {
            EXPECT_EQ(world.frontAlert(), nullptr);
        } else {
            expectNoConnectionAlert(world);
        }
    }
}

TEST(TokenExchange, AFailedExchangeShowsTheNoConnectionAlertAndRecordsNothing) {
    // Both servers live outside the loop, because their URLs are used by cases that run later.
    LoopbackServer dropping({{0, "", Behaviour::Drop}});
    LoopbackServer stalling({{0, "", Behaviour::Stall}});
    struct Case {
        const char* what;
        std::string baseURL;
    };
    const Case cases[] = {
        {"refused", LoopbackServer::refusingBaseURL()},
        {"dropped", dropping.baseURL()},
        {"stalled past the timeout", stalling.baseURL()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto settings = webtest::pushingTo(c.baseURL);
        // Kept short so that the stalled case ends by itself while waitFor is still polling.
        settings["deviceRegistrationTimeoutSeconds"] = 0.3;
        LaunchedGame game(settings);
        auto& world = game.world();
        ASSERT_TRUE(game.waitFor([&] { return world.frontAlert() != nullptr; }));
        expectNoConnectionAlert(world);
        EXPECT_FALSE(tokenSent(world));
        // The indicator has to go off on the failing paths too, not just after a reply.
        EXPECT_FALSE(indicatorOn());
    }
}

TEST(TokenExchange, RetrySendsTheSameBodyWithTheWaitingAlertUpUntilTheExchangeEnds) {
    // The replies are used in order: the launch's request is dropped and the retry gets the 200.
    LoopbackServer server({{0, "", Behaviour::Drop}, {200, "<ok/>"}});
    LaunchedGame game(webtest::pushingTo(server.baseURL()));
    auto& world = game.world();
    ASSERT_TRUE(game.waitFor([&] { return world.frontAlert() != nullptr; }));

    // Button 0 is Retry and button 1 is Cancel, in the order of the titles checked above.
    world.alert(0);
    // Checked with no wait after the tap, so the waiting alert must go up as part of handling the
    // button. A count of one shows that it took the place of the "No Connection" alert.
    EXPECT_EQ(game.frontAlertTitle(), "Please Wait...");
    EXPECT_EQ(game.alertCount(), 1u);
    EXPECT_TRUE(indicatorOn());

    ASSERT_TRUE(game.waitFor([&] { return tokenSent(world); }));
    EXPECT_EQ(game.alertCount(), 0u);
    EXPECT_FALSE(indicatorOn());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].body, requests[0].body);
    EXPECT_EQ(requests[1].target, requests[0].target);
}

TEST(TokenExchange, ARetryThatFailsAgainTakesTheWaitingAlertDownAndOffersRetryAgain) {
    LaunchedGame game(webtest::pushingTo(LoopbackServer::refusingBaseURL()));
    auto& world = game.world();
    ASSERT_TRUE(game.waitFor([&] { return world.frontAlert() != nullptr; }));
    // Taken before the retry, to compare with the request that is held after the second failure.
    const std::string body = WebManager::WebManagerSharedInstance().requestBody();

    world.alert(0);
    // Without this step the wait below could be satisfied by the first "No Connection" alert still
    // being up.
    ASSERT_EQ(game.frontAlertTitle(), "Please Wait...");
    ASSERT_TRUE(game.waitFor([&] { return game.frontAlertTitle() == "No Connection"; }));
    EXPECT_EQ(game.alertCount(), 1u);
    EXPECT_FALSE(indicatorOn());
    // The request survives the second failure with its body intact, so a further Retry has the
    // same thing to send.
    EXPECT_EQ(WebManager::WebManagerSharedInstance().theRequest()->body, body);
    EXPECT_FALSE(tokenSent(world));
}

TEST(TokenExchange, CancelSendsNothingMore) {
    LoopbackServer server({{0, "", Behaviour::Drop}, {200, "<ok/>"}});
    LaunchedGame game(webtest::pushingTo(server.baseURL()));
    auto& world = game.world();
    ASSERT_TRUE(game.waitFor([&] { return world.frontAlert() != nullptr; }));

    world.alert(1);
    // Leaves time for a stray request to show itself; the 200 reply waiting on the server would
    // then set the flag.
    world.wait(500);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(game.alertCount(), 0u);
    EXPECT_FALSE(indicatorOn());
    EXPECT_FALSE(tokenSent(world));

    // The next delivery of the token tries again.
    world.automation().background();
    world.automation().foreground();
    ASSERT_TRUE(game.waitFor([&] { return tokenSent(world); }));
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(TokenExchange, ATokenDeliveredOnceSentOnlyClearsTheBadge) {
    LoopbackServer server;
    // Only the presence of the flag counts, not its value.
    LaunchedGame game(webtest::pushingTo(server.baseURL()),
                      [](testsupport::TestWorld& world) { world.prefs().setString("IsDeviceTokenSent", "NO"); });
    auto& world = game.world();
    auto& application = platform::Application::shared();
    // Set after the launch, so it is the delivery made by hand below that has to clear it.
    application.setApplicationIconBadgeNumber(7);
    game.app().application_didRegisterForRemoteNotificationsWithDeviceToken(application, {1, 2, 3, 4});
    world.wait(300);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(server.requests().empty());
    // The old value stays, which shows that this path does not record the token as sent again.
    EXPECT_EQ(world.prefs().stringForKey("IsDeviceTokenSent"), "NO");
}

TEST(TokenExchange, AConnectionThatCannotBeMadeOnlyLogsAndEndsTheWaitingAlert) {
    // The connection cannot even be made with this scheme. That differs from a refused one: it
    // leaves a log line and brings up no alert.
    LaunchedGame game(webtest::pushingTo("ftp://127.0.0.1"));
    auto& world = game.world();
    world.wait(300);
    const auto lines = world.logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Connection Failed"), lines.end());
    EXPECT_EQ(game.alertCount(), 0u);
    EXPECT_FALSE(tokenSent(world));

    // A retry that cannot even start must not leave "Please Wait..." up for good.
    platform::Settings::shared().set("deviceRegistrationBaseURL", LoopbackServer::refusingBaseURL());
    // The refusing address lets an exchange start and fail, which brings up the alert with Retry.
    // The setting is then changed under the open alert, so the retry itself cannot start.
    WebManager::WebManagerSharedInstance().SendDeviceToken("0a0b");
    ASSERT_TRUE(game.waitFor([&] { return world.frontAlert() != nullptr; }));
    platform::Settings::shared().set("deviceRegistrationBaseURL", "");
    world.alert(0);
    // There is no wait here: with no exchange running, nothing later would take the waiting alert
    // down, so it must be gone when the tap returns.
    EXPECT_EQ(game.alertCount(), 0u);
    EXPECT_FALSE(indicatorOn());
}

TEST(TokenExchange, ATokenDeliveredWhileAnExchangeRunsStartsAnotherThatIsTrackedInstead) {
    LoopbackServer server;
    LaunchedGame game(webtest::pushingTo(server.baseURL()));
    auto& world = game.world();
    auto& manager = WebManager::WebManagerSharedInstance();
    // The launch has already begun an exchange, and no time is allowed to pass here, so it is
    // still running.
    const auto first = manager.theConnection();
    ASSERT_NE(first, nullptr);
    manager.SendDeviceToken(tokenOf(world));
    EXPECT_NE(manager.theConnection(), first);

    // Both conditions are needed: the server may have noted the second request before the game has
    // dealt with its reply.
    ASSERT_TRUE(game.waitFor([&] { return server.requests().size() == 2 && !manager.theConnection(); }));
    EXPECT_EQ(server.requests()[0].body, server.requests()[1].body);
    EXPECT_TRUE(tokenSent(world));
    EXPECT_EQ(game.alertCount(), 0u);
}

} // namespace
