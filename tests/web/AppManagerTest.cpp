/*
 * Drives the waiting alert and the first-run answer of the shared AppManager inside a launched
 * game. The game is created first and the shared instance fetched after it, since a fresh world
 * starts that instance afresh too. The tests then call the manager and read the effect back from
 * the game's window and preferences.
 */
#include "WebWorld.h"

#include "app/AppManager.h"

#include <gtest/gtest.h>

namespace {

using webtest::LaunchedGame;

// Gives the first subview that is an activity indicator, or null if there is none. The pointer is
// borrowed from the alert, so it must not be kept longer than the alert.
const platform::ActivityIndicator* spinnerOf(const platform::AlertView& alert) {
    for (const auto& sub : alert.subviews())
        if (auto* spinner = dynamic_cast<const platform::ActivityIndicator*>(sub.get())) return spinner;
    return nullptr;
}

TEST(WaitingAlert, ShowsPleaseWaitWithASpinnerAndNoButton) {
    LaunchedGame game;
    auto& ui = AppManager::AppManagerSharedInstance();
    ui.Show_Waiting_Alert();

    const auto* alert = game.world().frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Please Wait...");
    EXPECT_EQ(alert->message(), "");
    EXPECT_TRUE(alert->buttonTitles().empty());
    // Compares identity, not text: the alert the manager holds must be the one on screen.
    EXPECT_EQ(ui.WaitingAlert().get(), alert);
    const auto* spinner = spinnerOf(*alert);
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->center().x, 135);
    EXPECT_EQ(spinner->center().y, 75);
    // No button: the player cannot close it.
    EXPECT_THROW(game.world().alert(0), std::exception);
}

TEST(WaitingAlert, ShowingAgainOrATitledAlertReplacesTheHeldOne) {
    LaunchedGame game;
    auto& ui = AppManager::AppManagerSharedInstance();
    ui.Show_Waiting_Alert();
    ui.Show_Waiting_Alert();
    EXPECT_EQ(game.alertCount(), 1u);

    // The titled alert takes the same held place, which is why Hide_Waiting_Alert further down
    // removes it although it is no waiting alert.
    ui.Show_Alert_With_Title_message("Heads Up", "Something to say");
    ASSERT_EQ(game.alertCount(), 1u);
    const auto* alert = game.world().frontAlert();
    EXPECT_EQ(alert->title(), "Heads Up");
    EXPECT_EQ(alert->message(), "Something to say");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});

    ui.Hide_Waiting_Alert();
    EXPECT_EQ(game.alertCount(), 0u);
    EXPECT_EQ(ui.WaitingAlert(), nullptr);
    ui.Hide_Waiting_Alert(); // nothing held: nothing happens
    EXPECT_EQ(game.alertCount(), 0u);
}

TEST(WaitingAlert, HidingLeavesOtherAlertsUp) {
    LaunchedGame game;
    // Shown directly, not through the manager, so the manager never holds it and hiding must pass
    // it by.
    auto other = std::make_shared<platform::AlertView>("Other", "", nullptr, "OK");
    other->show();
    auto& ui = AppManager::AppManagerSharedInstance();
    ui.Show_Waiting_Alert();
    ui.Hide_Waiting_Alert();
    ASSERT_EQ(game.alertCount(), 1u);
    EXPECT_EQ(game.frontAlertTitle(), "Other");
}

TEST(AppManagerFirstRun, IsYesOnceAndRecordsNo) {
    LaunchedGame game;
    auto& ui = AppManager::AppManagerSharedInstance();
    // The call itself writes "NO", so the same question asked again below gets the opposite
    // answer.
    EXPECT_TRUE(ui.IsAppRunningFirstTime());
    EXPECT_EQ(game.world().prefs().stringForKey("IsAppRunningFirstTime"), "NO");
    EXPECT_FALSE(game.world().prefs().dirty()); // saved at once
    EXPECT_FALSE(ui.IsAppRunningFirstTime());
}

} // namespace
