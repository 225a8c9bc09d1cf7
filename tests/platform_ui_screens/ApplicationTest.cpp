/*
 * Drives the shared Application through life cycle, URL, push and reset calls and checks what
 * reaches a recording delegate. The App fixture installs that delegate and an observer on the main
 * run loop that counts finished turns. Both hold the same counter, so a recorded call carries the
 * number of turns that had ended before it, and comparing the recorded strings checks order and
 * turn boundaries together. The last test stands apart from the fixture and maps the device idiom
 * to the phone and tablet predicates.
 */
#include "ScreenWorld.h"

using namespace platform;

namespace {

using Strings = std::vector<std::string>;

class RecordingAppDelegate : public ApplicationDelegate {
public:
    bool application_didFinishLaunchingWithOptions(Application& app, const nlohmann::json&) override {
        return note("didFinishLaunching", app);
    }
    void applicationWillResignActive(Application& app) override { note("willResignActive", app); }
    void applicationDidEnterBackground(Application& app) override { note("didEnterBackground", app); }
    void applicationWillEnterForeground(Application& app) override { note("willEnterForeground", app); }
    void applicationDidBecomeActive(Application& app) override { note("didBecomeActive", app); }
    void applicationWillTerminate(Application& app) override { note("willTerminate", app); }
    bool application_openURL_sourceApplication_annotation(Application& app, const std::string& url,
                                                         const std::string&, const nlohmann::json&) override {
        note("openURL " + url, app);
        return url.rfind("fb", 0) == 0;
    }
    // Reads the counter at the moment of the call, so a hook run after two finished turns is
    // recorded with "turn 2". The constant true lets the launch hook return it directly.
    bool note(const std::string& what, Application&) {
        calls.push_back(what + " turn " + std::to_string(*turnsEnded));
        return true;
    }
    std::shared_ptr<int> turnsEnded = std::make_shared<int>(0);
    Strings calls;
};

class App : public ScreenWorld {
protected:
    void SetUp() override {
        // Captures the counter and not the delegate: ResetDropsEverything expects the delegate to
        // be freed, and a delegate pointer held in this observer could keep it alive.
        RunLoop::main().addTurnEndObserver([turns = delegate->turnsEnded] { ++*turns; });
        Application::shared().setDelegate(delegate);
    }
    std::shared_ptr<RecordingAppDelegate> delegate = std::make_shared<RecordingAppDelegate>();
};

// Each hook is its own turn: the turn count seen by a hook tells the turns apart.
TEST_F(App, LifeCycleEventsReachTheDelegateEachInItsOwnTurn) {
    Application& app = Application::shared();
    using State = Application::State;
    struct Step { std::function<void()> send; Strings calls; State state; };
    // The rows build on each other and must stay in this order, because both the state and the
    // turn count carry over. Launching takes two turns, so its hooks see 0 and 1. Entering the
    // foreground stops at Inactive; it takes becomeActive to reach Active.
    const Step steps[] = {
        {[&] { app.launch(); }, {"didFinishLaunching turn 0", "didBecomeActive turn 1"}, State::Active},
        {[&] { app.resignActive(); }, {"willResignActive turn 2"}, State::Inactive},
        {[&] { app.enterBackground(); }, {"didEnterBackground turn 3"}, State::Background},
        {[&] { app.enterForeground(); }, {"willEnterForeground turn 4"}, State::Inactive},
        {[&] { app.becomeActive(); }, {"didBecomeActive turn 5"}, State::Active},
        {[&] { app.terminate(); }, {"willTerminate turn 6"}, State::NotRunning},
    };
    for (const auto& step : steps) {
        // Only the calls are cleared between steps. The turn counter keeps running, which is why
        // the expected numbers climb from row to row.
        delegate->calls.clear();
        step.send();
        EXPECT_EQ(delegate->calls, step.calls);
        EXPECT_EQ(app.state(), step.state);
    }
    // Two turns for the launch and one for each of the five other steps make 7.
    EXPECT_EQ(*delegate->turnsEnded, 7);
}

TEST_F(App, ResignActiveTellsTheObserversBeforeTheDelegate) {
    Strings order;
    // Notes how many calls the delegate has had when the observer runs; "observer 0" means that it
    // has not been told yet.
    Application::shared().onWillResignActive([&] { order.push_back("observer " + std::to_string(delegate->calls.size())); });
    Application::shared().resignActive();
    EXPECT_EQ(order, Strings{"observer 0"});
    EXPECT_EQ(delegate->calls.size(), 1u);
}

TEST_F(App, AHandedUrlReturnsWhatTheDelegateSays) {
    EXPECT_TRUE(Application::shared().handOpenURL("fb123://authorize"));
    EXPECT_FALSE(Application::shared().handOpenURL("https://example.org"));
    // Handing over a URL takes a turn of its own, so the second call sees one finished turn.
    EXPECT_EQ(delegate->calls, (Strings{"openURL fb123://authorize turn 0", "openURL https://example.org turn 1"}));
    // With no delegate there is nobody to accept the URL, so the one that gave true above now
    // gives false.
    Application::shared().setDelegate(nullptr);
    EXPECT_FALSE(Application::shared().handOpenURL("fb123://authorize"));
}

TEST_F(App, PushRegistrationAndUrlsGoToWhatIsInstalled) {
    struct Registrar : PushRegistrar {
        void registerForRemoteNotifications(Application&, int mask) override { masks.push_back(mask); }
        std::vector<int> masks;
    };
    struct Opener : UrlOpener {
        bool open(const std::string& url) override { urls.push_back(url); return true; }
        Strings urls;
    };
    Application& app = Application::shared();
    app.registerForRemoteNotificationTypes(NotificationBadge | NotificationSound | NotificationAlert); // none: nothing
    auto registrar = std::make_shared<Registrar>();
    app.setPushRegistrar(registrar);
    app.registerForRemoteNotificationTypes(NotificationBadge | NotificationSound | NotificationAlert);
    // A single entry shows that the request made before the registrar was set is dropped and not
    // replayed later. The three flags arrive combined in one mask, 7.
    EXPECT_EQ(registrar->masks, std::vector<int>{7});

    auto opener = std::make_shared<Opener>();
    app.setUrlOpener(opener);
    EXPECT_TRUE(app.openURL("itms-apps://store/app"));
    EXPECT_EQ(opener->urls, Strings{"itms-apps://store/app"});
}

// The desktop opener is handed only URLs: nothing that could pass for one of its options.
TEST_F(App, TheDesktopOpenerRefusesWhatIsNoUrl) {
    for (const std::string bad : {"", "--help", "-n", "no scheme here", "1http://x", "http://a\nb", "ht tp://x"}) {
        // Emptied for each candidate so that the size check below counts the lines of this refusal
        // alone. That check is an ASSERT because the next line indexes the first entry.
        logLines.clear();
        EXPECT_FALSE(Application::shared().openURL(bad)) << bad;
        ASSERT_EQ(logLines.size(), 1u) << bad;
        EXPECT_NE(logLines[0].find("refused"), std::string::npos);
    }
}

TEST_F(App, ResetDropsEverything) {
    Application& app = Application::shared();
    app.setApplicationIconBadgeNumber(3);
    app.setNetworkActivityIndicatorVisible(true);
    app.launch();
    std::weak_ptr<RecordingAppDelegate> weak = delegate;
    // The fixture's own reference must go first. Otherwise the weak pointer could not expire,
    // whatever the reset released.
    delegate.reset();
    Application::reset();
    // Looked up again after the reset, so the checks do not depend on the earlier reference.
    Application& fresh = Application::shared();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(fresh.applicationIconBadgeNumber(), 0);
    EXPECT_FALSE(fresh.isNetworkActivityIndicatorVisible());
    EXPECT_EQ(fresh.state(), Application::State::NotRunning);
    EXPECT_EQ(fresh.delegate(), nullptr);
}

TEST(DeviceClass, PhoneMeansThePhoneIdiomOrNoneAndTabletThePadIdiom) {
    struct Case { UserInterfaceIdiom idiom; bool phone, tablet; };
    // An unspecified idiom counts as a phone, and in each row exactly one of the two predicates
    // holds.
    const Case cases[] = {
        {UserInterfaceIdiom::Phone, true, false},
        {UserInterfaceIdiom::Unspecified, true, false},
        {UserInterfaceIdiom::Pad, false, true},
    };
    for (const auto& c : cases) {
        Device::setIdiom(c.idiom);
        EXPECT_EQ(isPhone(), c.phone);
        EXPECT_EQ(isTablet(), c.tablet);
    }
    // The idiom is global and this test has no fixture to put it back. Without this line the Pad
    // value of the last row would leak into later tests.
    Device::setIdiom(UserInterfaceIdiom::Phone);
}

} // namespace
