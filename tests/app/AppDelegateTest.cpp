#include "LaunchSupport.h"

#include "progress/DataManager.h"
#include "platform/foundation/Preferences.h"
#include "platform/services/Analytics.h"
#include "platform/services/InstallTracking.h"
#include "platform/services/PushRegistration.h"
#include "platform/services/RatingPrompt.h"

#include <gtest/gtest.h>

using launchtest::GameWorld;
using launchtest::launchGame;

namespace {

// Launch sets all five on a fresh installation. RecordingPrompt walks them in this order, so the
// expected journal line depends on it.
const char* const kFlags[] = {"firstRun_qmt", "firstRun_qmo", "firstscreen_qmt", "firstscreen_qmo", "appinit_qmt"};

// What each stand-in saw, in the order it saw it.
struct Journal {
    std::vector<std::string> steps;
};

class RecordingTracking final : public platform::InstallTracking {
public:
    explicit RecordingTracking(Journal& j) : journal_(j) {}
    // Adds " window" if a key window exists by then; the expected line has no such ending, which
    // pins the connection before the window.
    void connect(const std::string& id, const std::string& secret) override {
        journal_.steps.push_back("connect " + id + " " + secret + (platform::Window::key() ? " window" : ""));
    }

private:
    Journal& journal_;
};

class RecordingAnalytics final : public platform::Analytics {
public:
    explicit RecordingAnalytics(Journal& j) : journal_(j) {}
    void startSession(const std::string& key) override { journal_.steps.push_back("session " + key); }

private:
    Journal& journal_;
};

class RecordingRegistrar final : public platform::PushRegistrar {
public:
    explicit RecordingRegistrar(Journal& j) : journal_(j) {}
    // The badge is read at the moment of the call, so the entry shows whether it was cleared
    // before registering.
    void registerForRemoteNotifications(platform::Application& app, int mask) override {
        journal_.steps.push_back("register " + std::to_string(mask) + " badge " +
                                 std::to_string(app.applicationIconBadgeNumber()));
    }

private:
    Journal& journal_;
};

class RecordingPrompt final : public platform::RatingPrompt {
public:
    explicit RecordingPrompt(Journal& j) : journal_(j) {}
    // Writes down the preferences as they stand when the prompt is told of the launch, so the
    // entry proves that the flags and starting coins were set earlier.
    void appLaunched(bool canPrompt) override {
        auto& prefs = platform::Preferences::standard();
        std::string step = std::string("launched ") + (canPrompt ? "may ask" : "may not ask");
        for (const char* flag : kFlags)
            if (prefs.boolForKey(flag)) step += std::string(" ") + flag;
        step += " coins " + std::to_string(prefs.integerForKey("totalcoins"));
        journal_.steps.push_back(step);
    }
    void appEnteredForeground(bool) override { journal_.steps.push_back("foreground"); }

private:
    Journal& journal_;
};

// These values come back in the journal expected by RunsItsStepsInOrder, so the two must change
// together.
testsupport::WorldOptions serviceKeys() {
    testsupport::WorldOptions options;
    options.settings = {{"installTrackingApplicationId", "5b0e6a1c-0f3d-4c55-9a1e-7d2c4b8e6f10"},
                        {"installTrackingSecretKey", "sEcReT4tracking0x9Yz"},
                        {"analyticsApplicationKey", "QX7K2M9P4R8T1V6W3Y5Z"}};
    return options;
}

// The recorders keep a reference to the journal, which must outlive every call made to them.
void installRecorders(Journal& journal) {
    platform::InstallTracking::setShared(std::make_shared<RecordingTracking>(journal));
    platform::Analytics::setShared(std::make_shared<RecordingAnalytics>(journal));
    platform::RatingPrompt::setShared(std::make_shared<RecordingPrompt>(journal));
    platform::Application::shared().setPushRegistrar(std::make_shared<RecordingRegistrar>(journal));
}

} // namespace

TEST(Launch, FreshInstallationShowsTheHomeScreenWithTheStartingProgress) {
    GameWorld game;
    auto app = launchGame(game.world);

    EXPECT_EQ(launchtest::screens(*app), std::vector<std::string>{"ViewController"});
    auto& home = launchtest::homeScreen(*app);
    ASSERT_TRUE(home.barcoinlabel && home.barlevellabel);
    EXPECT_EQ(home.barcoinlabel->text(), "200");
    EXPECT_EQ(home.barlevellabel->text(), "1");
    EXPECT_EQ(&game.world.window(), app->window().get());
    EXPECT_EQ(game.world.window().rootViewController(), app->navController());
    for (const char* flag : kFlags) EXPECT_TRUE(game.world.prefs().boolForKey(flag)) << flag;
    EXPECT_EQ(DataManager::DataManagerSharedInstance().allquestions_qmo().size(), 125u);
}

TEST(Launch, RunsItsStepsInOrder) {
    GameWorld game(serviceKeys());
    Journal journal;
    installRecorders(journal);
    // Any number but 0 would do; it makes the later "badge 0" mean a real clearing.
    platform::Application::shared().setApplicationIconBadgeNumber(5);

    launchGame(game.world);

    const std::vector<std::string> expected = {
        "connect 5b0e6a1c-0f3d-4c55-9a1e-7d2c4b8e6f10 sEcReT4tracking0x9Yz",
        "session QX7K2M9P4R8T1V6W3Y5Z",
        "register 7 badge 0",
        "launched may ask firstRun_qmt firstRun_qmo firstscreen_qmt firstscreen_qmo appinit_qmt coins 200",
    };
    EXPECT_EQ(journal.steps, expected);
    EXPECT_EQ(platform::Application::shared().applicationIconBadgeNumber(), 0);
}

// Starting progress is written only when both flags are missing: the stored 57 coins, level 12 and
// one word then give way to 200, 1 and 125. With either flag set they stay, and the missing
// partner is filled in.
TEST(Launch, EitherFirstRunFlagMeansRestoringAndSetsOnlyTheMissingPartners) {
    struct Case { bool qmt, qmo; };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "firstRun_qmt " << c.qmt << ", firstRun_qmo " << c.qmo);
        GameWorld game;
        auto& prefs = game.world.prefs();
        prefs.setBool("firstRun_qmt", c.qmt);
        prefs.setBool("firstRun_qmo", c.qmo);
        prefs.setInteger("totalcoins", 57);
        prefs.setInteger("gamelevel_qmo", 12);
        prefs.setStringArray("allquestionsarray_qmo", {"lion"});

        auto app = launchGame(game.world);

        const bool seeds = !c.qmt && !c.qmo;
        auto& home = launchtest::homeScreen(*app);
        EXPECT_EQ(home.barcoinlabel->text(), seeds ? "200" : "57");
        EXPECT_EQ(home.barlevellabel->text(), seeds ? "1" : "12");
        EXPECT_EQ(DataManager::DataManagerSharedInstance().allquestions_qmo().size(), seeds ? 125u : 1u);
        // A firstscreen flag is set only for the partner whose firstRun flag was missing: with
        // firstRun_qmt alone, firstscreen_qmt stays false and firstscreen_qmo becomes true.
        EXPECT_EQ(prefs.boolForKey("firstscreen_qmt"), !c.qmt);
        EXPECT_EQ(prefs.boolForKey("firstscreen_qmo"), !c.qmo);
        EXPECT_TRUE(prefs.boolForKey("firstRun_qmt") && prefs.boolForKey("firstRun_qmo") &&
                    prefs.boolForKey("appinit_qmt"));
    }
}

TEST(Launch, SecondLaunchKeepsTheSavedProgress) {
    launchtest::ScratchDir dir;
    {
        GameWorld first(launchtest::onDataDir(dir.path()));
        launchGame(first.world);
        // Both setters take a change: 200 - 73 gives the 127 expected below, and level 1 + 4 gives
        // 5.
        DataManager::DataManagerSharedInstance().setCoins(-73);
        DataManager::DataManagerSharedInstance().setLevels_qmo(4);
        first.world.automation().background();
    }
    GameWorld second(launchtest::onDataDir(dir.path()));
    auto app = launchGame(second.world);

    EXPECT_EQ(launchtest::homeScreen(*app).barcoinlabel->text(), "127");
    EXPECT_EQ(launchtest::homeScreen(*app).barlevellabel->text(), "5");
    EXPECT_EQ(launchtest::screens(*app), std::vector<std::string>{"ViewController"});
}

// A bad word list must stop the launch before anything is stored, or the next start would be taken
// for a restored one. The alert names the list and offers no button to dismiss it.
TEST(Launch, BrokenAnswerListShowsWhyAndSavesNothing) {
    launchtest::ScratchDir dir;
    {
        GameWorld game(launchtest::onDataDir(dir.path()));
        launchtest::ResourceMirror broken({{std::string("lists/q_german.txt"), std::optional<std::string>("Hund,Katze")}});
        broken.install();

        launchGame(game.world);
        game.world.wait(100);

        auto* alert = game.world.frontAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "Torvanta Cannot Start");
        EXPECT_NE(alert->message().find("q_german.txt"), std::string::npos) << alert->message();
        EXPECT_TRUE(alert->buttonTitles().empty());
        EXPECT_THROW(game.world.tap("playButton_qmo"), std::runtime_error);
        EXPECT_TRUE(game.world.prefs().values().empty()) << game.world.prefs().values().dump();
    }
    // Checked after the world is gone, so a write made while it closed would show up too.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "preferences.json"));

    // Mended resources on the same data directory start the game as a fresh installation.
    GameWorld mended(launchtest::onDataDir(dir.path()));
    auto app = launchGame(mended.world);
    EXPECT_EQ(mended.world.frontAlert(), nullptr);
    EXPECT_EQ(launchtest::homeScreen(*app).barcoinlabel->text(), "200");
}

TEST(LifeCycle, BackgroundClearsTheFirstScreenFlagsAndForegroundRegistersAgain) {
    GameWorld game;
    launchGame(game.world);
    Journal journal;
    // Installed after the launch, so the journal holds only what going to the background and
    // coming back do.
    installRecorders(journal);

    game.world.automation().background();
    EXPECT_FALSE(game.world.prefs().boolForKey("firstscreen_qmt"));
    EXPECT_FALSE(game.world.prefs().boolForKey("firstscreen_qmo"));
    EXPECT_TRUE(journal.steps.empty());

    // Coming to the foreground must clear this 3 before it registers, hence "badge 0" in the
    // entry.
    platform::Application::shared().setApplicationIconBadgeNumber(3);
    game.world.automation().foreground();
    EXPECT_EQ(journal.steps, (std::vector<std::string>{"register 7 badge 0", "foreground"}));
    // Only the flags of the first screen change; the progress stays.
    EXPECT_TRUE(game.world.prefs().boolForKey("firstRun_qmo"));
    EXPECT_EQ(game.world.prefs().integerForKey("totalcoins"), 200);
}

// Runs the same checks for a failed and a granted registration: either answer clears the badge,
// and neither stores an IsDeviceTokenSent preference.
TEST(LifeCycle, PushAnswersOnlyClearTheBadge) {
    struct Case { const char* registration; };
    for (const Case c : {Case{"fail"}, Case{"token"}}) {
        SCOPED_TRACE(c.registration);
        testsupport::WorldOptions options;
        options.settings = {{"pushRegistration", c.registration}};
        GameWorld game(options);
        launchGame(game.world);
        auto& application = platform::Application::shared();

        // The answer comes on a later turn, after the badge was set again.
        application.registerForRemoteNotificationTypes(7);
        application.setApplicationIconBadgeNumber(4);
        game.world.wait(0);
        EXPECT_EQ(application.applicationIconBadgeNumber(), 0);

        application.setApplicationIconBadgeNumber(2);
        // The payload's 9 is not put on the icon; receiving a push sets the badge to 0.
        application.delegate()->application_didReceiveRemoteNotification(application, {{"aps", {{"badge", 9}}}});
        EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
        EXPECT_FALSE(game.world.prefs().hasObject("IsDeviceTokenSent"));
    }
}

TEST(LifeCycle, PushRegistrationAnswersOnALaterTurnWithThisInstallationsToken) {
    struct Recorder final : AppDelegate {
        std::vector<std::vector<std::uint8_t>> tokens;
        // Keeps a copy of the token and passes the call on, so the app's own handling still runs.
        void application_didRegisterForRemoteNotificationsWithDeviceToken(
            platform::Application& application, const std::vector<std::uint8_t>& token) override {
            tokens.push_back(token);
            AppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(application, token);
        }
    };
    testsupport::WorldOptions options;
    options.settings = {{"pushRegistration", "token"}};
    GameWorld game(options);
    auto app = std::make_shared<Recorder>();
    // Set and launched by hand instead of through launchGame, so that the Recorder is the delegate
    // that gets the token.
    platform::Application::shared().setDelegate(app);
    platform::Application::shared().launch();
    EXPECT_TRUE(app->tokens.empty());

    game.world.wait(0);
    game.world.automation().background();
    // Returning to the foreground registers again, which is why two tokens are expected.
    game.world.automation().foreground();
    game.world.wait(0);

    ASSERT_EQ(app->tokens.size(), 2u);
    EXPECT_EQ(app->tokens[0].size(), 32u);
    EXPECT_EQ(app->tokens[1], app->tokens[0]);
    // A separate PushRegistration on the same data directory gives the same token, so the token
    // belongs to the installation and not to one object.
    EXPECT_EQ(platform::PushRegistration(platform::PushRegistrationMode::Token, game.world.dataDir()).deviceToken(),
              app->tokens[0]);
}
