/*
 * Drives a small demo application in the test process through the same kinds of command a script
 * uses: taps, alert answers, waits, life cycle changes, URLs, screenshots and dumps. The fixture
 * launches the application before each test, and the results are read from the status label, the
 * front alert, the dump or the preferences. The world has its own clock, which the wait commands
 * move by an exact number of milliseconds.
 */
#include "tests/e2e_platform/DemoApp.h"
#include "tests/support/TestWorld.h"

#include "platform/foundation/Preferences.h"
#include "platform/ui/Controls.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AutomationTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the delegate exists although it is
    // declared after the world.
    AutomationTest() { world.launch(delegate); }

    std::string status() { return delegate->screen->view()->viewWithIdentifier("statusLabel")->describe()["text"]; }
    // Gives the error's message, or an empty string if the tap went through, so a tap that wrongly
    // succeeds fails the comparison.
    std::string tapError(const std::string& id) {
        try {
            world.tap(id);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }

    testsupport::TestWorld world;
    std::shared_ptr<demo::DemoDelegate> delegate = std::make_shared<demo::DemoDelegate>();
};

TEST_F(AutomationTest, TapByIdentifierOrTagReachesTheButtonThroughHitTesting) {
    world.tap("helloButton");
    ASSERT_NE(world.frontAlert(), nullptr);
    EXPECT_EQ(world.frontAlert()->title(), "Hello");
    // Alert buttons count from 0, so this presses the second one, "Again".
    world.alert(1);
    EXPECT_EQ(world.frontAlert(), nullptr);
    EXPECT_EQ(status(), "Alert button 1");

    // 7 is the tag of helloButton, so the same alert opens.
    world.tap("7");
    world.alert(0);
    EXPECT_EQ(status(), "Alert button 0");
}

TEST_F(AutomationTest, TapsThatCannotHappenAreErrorsAndChangeNothing) {
    // The message repeats the identifier or tag just as it was given.
    EXPECT_EQ(tapError("coveredButton"), "view coveredButton is covered");
    EXPECT_EQ(tapError("12"), "view 12 is covered");
    EXPECT_EQ(tapError("hiddenButton"), "view hiddenButton is hidden");
    EXPECT_EQ(tapError("statusLabel"), "view statusLabel takes no touches");
    EXPECT_EQ(tapError("noSuchButton"), "no view noSuchButton on the frontmost screen");
    // The label still has its starting text, so none of the refused taps ran an action.
    EXPECT_EQ(status(), "Ready");

    world.tap("helloButton");
    // While an alert is open the views behind it are not searched, and the message says why.
    EXPECT_EQ(tapError("laterButton"), "no view laterButton on the frontmost screen (an alert is in front)");
}

TEST_F(AutomationTest, AlertButtonsAreCheckedAgainstTheFrontAlert) {
    // No alert is open yet, so even button 0 is an error.
    EXPECT_THROW(world.alert(0), std::runtime_error);
    world.tap("helloButton");
    try {
        // With two buttons, 0 and 1 are valid and 2 is the first number out of range. The refused
        // answer must leave the alert open.
        world.alert(2);
        FAIL() << "button 2 of a two-button alert";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the alert has no button 2 (it has 2)");
    }
    EXPECT_NE(world.frontAlert(), nullptr);
}

TEST_F(AutomationTest, WaitRunsTheDelayedCallAtItsInstant) {
    world.tap("laterButton");
    // One millisecond short of the delay nothing may have happened; the next wait brings the clock
    // to 999 + 1 = 1000 and runs the call.
    world.wait(999);
    EXPECT_EQ(status(), "Ready");
    world.wait(1);
    EXPECT_EQ(status(), "Later done");
    EXPECT_EQ(world.clock().now(), 1000);
}

// The button's corner is at (20, 100 + 20) = (20, 120) in the window, so the point tapped lies 65
// to the right of it and 22 below.
TEST_F(AutomationTest, TapAtAPointUsesTheWindowsPoints) {
    // The next button sits at (20, 100) on a screen placed under the 20-point status bar.
    world.tapAt({85, 142});
    EXPECT_THAT(world.dump()["screens"], ElementsAre("DemoScreen", "DetailScreen"));
    world.tap("backButton");
    EXPECT_THAT(world.dump()["screens"], ElementsAre("DemoScreen"));
}

TEST_F(AutomationTest, LifeCycleSendsOnlyTheEventsTheStateNeeds) {
    platform::Automation& a = world.automation();
    a.background();
    a.background();
    a.foreground();
    a.resign();
    a.resign();
    a.activate();
    a.activate();
    // The first "active" comes from the launch. Going to the background sends "resign" first, and
    // coming back sends "foreground" and then "active". Each repeated command finds the state
    // already reached and adds nothing.
    EXPECT_THAT(world.prefs().stringArrayForKey("events"),
                ElementsAre("active", "resign", "background", "foreground", "active", "resign", "active"));
}

TEST_F(AutomationTest, OpenURLReportsWhetherTheApplicationHandledIt) {
    EXPECT_TRUE(world.automation().openURL("demo:hello"));
    EXPECT_EQ(status(), "Opened demo:hello");
    // An unhandled URL is reported as false and is not an error.
    EXPECT_FALSE(world.automation().openURL("other:thing"));
}

TEST_F(AutomationTest, ScreenshotWithoutADrawingBackendIsAnError) {
    EXPECT_THROW(world.automation().screenshot(world.dataDir() / "shot.png"), platform::AutomationError);
}

TEST_F(AutomationTest, DumpShowsStackModalFrontScreenAndAlerts) {
    nlohmann::json state = world.dump();
    EXPECT_THAT(state["screens"], ElementsAre("DemoScreen"));
    EXPECT_TRUE(state["modal"].is_null());
    EXPECT_EQ(state["alerts"], nlohmann::json::array());
    const auto& subviews = state["views"]["subviews"];
    const auto hello = std::find_if(subviews.begin(), subviews.end(), [](const auto& v) { return v["id"] == "helloButton"; });
    ASSERT_NE(hello, subviews.end());
    EXPECT_EQ((*hello)["class"], "Button");
    EXPECT_EQ((*hello)["tag"], 7);
    // The order is x, y, width, height.
    EXPECT_EQ((*hello)["frame"], nlohmann::json({20, 40, 130, 44}));
    EXPECT_EQ((*hello)["title"], "Hello");
    EXPECT_EQ((*hello)["hidden"], false);

    world.tap("helloButton");
    state = world.dump();
    // The whole array is compared, so a field added to the alert's dump needs a change here.
    EXPECT_EQ(state["alerts"], nlohmann::json::parse(R"([{"title":"Hello","message":"You tapped the button",
                                                          "buttons":["Close","Again"],"tag":3}])"));
    world.alert(0);

    world.tap("modalButton");
    state = world.dump();
    EXPECT_EQ(state["modal"], "ModalScreen");
    // A modal screen does not join the navigation stack, but the dumped views are now its own.
    EXPECT_THAT(state["screens"], ElementsAre("DemoScreen"));
    EXPECT_EQ(state["views"]["subviews"][0]["id"], "closeButton");
    world.tap("closeButton");
    EXPECT_TRUE(world.dump()["modal"].is_null());
}

TEST_F(AutomationTest, PreferencesReachTheFileAtTheEndOfTheTurn) {
    // The file is read directly afterwards, without a wait, so the events of this command must
    // already be saved.
    world.automation().background();
    std::ifstream file(world.dataDir() / "preferences.json");
    ASSERT_TRUE(file);
    const auto saved = nlohmann::json::parse(file);
    EXPECT_EQ(saved["launches"], 1);
    EXPECT_EQ(saved["events"], nlohmann::json({"active", "resign", "background"}));
}

} // namespace
