/*
 * Drives the shared RatingPrompt through launches, foreground entries, significant events and
 * button presses inside a launched world. The fixture brings up a bare window, then hands the
 * prompt its texts, a review address and a reachability check, while a recording opener catches
 * the addresses the prompt opens. Tests look at three things: whether a question is open, what the
 * stored record holds, and what the opener received.
 */
#include "LaunchSupport.h"

#include "platform/foundation/Preferences.h"
#include "platform/services/RatingPrompt.h"

#include <gtest/gtest.h>

using platform::RatingPrompt;

namespace {

constexpr const char* kReviewURL = "https://apps.example.com/review?id=6123456789";

// A window with a plain screen, so that the prompt has somewhere to ask.
class WindowOnly final : public platform::ApplicationDelegate {
public:
    bool application_didFinishLaunchingWithOptions(platform::Application&, const nlohmann::json&) override {
        window = std::make_shared<platform::Window>(platform::Screen::mainBounds());
        window->setRootViewController(std::make_shared<platform::ViewController>());
        window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<platform::Window> window;
};

// Keeps each address in order and reports success, so no browser is needed and a test can compare
// the whole list.
class RecordingOpener final : public platform::UrlOpener {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class RatingPromptTest : public ::testing::Test {
protected:
    // The launch comes first because it provides the application and window that the later steps
    // and the questions rely on. The empty first argument leaves the prompt's rules at their
    // defaults, which the tests below count on.
    void SetUp() override {
        game.world.launch(std::make_shared<WindowOnly>());
        platform::Application::shared().setUrlOpener(opener);
        prompt().configure({}, {"Rate Torvanta", "Like Torvanta ?", "No Thankx", "Rate Torvanta", "Remind Me Later"},
                           kReviewURL);
        // The lambda reads the fixture's flag at each call, so a test can change reachable after
        // setup and the next check sees it.
        prompt().setReachabilityCheck([this] { return reachable; });
    }
    static RatingPrompt& prompt() { return RatingPrompt::shared(); }
    bool asking() const { return prompt().openQuestion() != nullptr; }
    // Counts `n` events without letting the prompt ask.
    static void quietEvents(int n) {
        for (int i = 0; i < n; ++i) prompt().userDidSignificantEvent(false);
    }

    launchtest::GameWorld game;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    bool reachable = true;
};

} // namespace

// Three events are counted first, so only the number of uses holds the question back. Launches 1
// to 3 stay quiet; entering the foreground counts as the fourth use and asks.
TEST_F(RatingPromptTest, AsksOnTheFourthUseOnceThreeEventsAreCounted) {
    quietEvents(3);
    for (int use = 1; use <= 3; ++use) {
        prompt().appLaunched(true);
        EXPECT_FALSE(asking()) << "use " << use;
    }
    prompt().appEnteredForeground(true);
    ASSERT_TRUE(asking());

    auto* alert = game.world.frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Rate Torvanta");
    EXPECT_EQ(alert->message(), "Like Torvanta ?");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"No Thankx", "Rate Torvanta", "Remind Me Later"}));
    EXPECT_EQ(prompt().record().uses, 4);
    EXPECT_EQ(prompt().record().significantEvents, 3);
}

TEST_F(RatingPromptTest, EachAnswerIsRecordedForThisVersion) {
    struct Case {
        int button;
        bool declined, rated, reminded, opensReviewPage, nextEventAsks;
    };
    // Button 0 declines, 1 rates and opens the review page, 2 asks for a reminder. Only the
    // reminder lets the next event ask again, because events don't wait for the reminder's day to
    // pass.
    for (const Case c : {Case{0, true, false, false, false, false}, Case{1, false, true, false, true, false},
                         Case{2, false, false, true, false, true}}) {
        SCOPED_TRACE(c.button);
        // The cases share one world, so the previous answer is erased here; a stored decline or
        // rating would keep the next question from opening.
        for (const char* key : {"ratingPrompt.declined", "ratingPrompt.rated", "ratingPrompt.reminderRequestTime"})
            game.world.prefs().removeObject(key);
        opener->opened.clear();
        prompt().userDidSignificantEvent(true);
        ASSERT_TRUE(asking());

        game.world.alert(c.button);

        const auto record = prompt().record();
        EXPECT_EQ(record.declined, c.declined);
        EXPECT_EQ(record.rated, c.rated);
        EXPECT_EQ(record.reminderRequestTime.has_value(), c.reminded);
        EXPECT_EQ(opener->opened, c.opensReviewPage ? std::vector<std::string>{kReviewURL} : std::vector<std::string>{});
        EXPECT_FALSE(asking());
        prompt().userDidSignificantEvent(true);
        EXPECT_EQ(asking(), c.nextEventAsks);
        // Answers the question that the follow-up event opened, so none is left open when the case
        // ends.
        if (asking()) game.world.alert(2);
    }
}

TEST_F(RatingPromptTest, RemindMeLaterHoldsTheUsePathForADay) {
    quietEvents(3);
    // Passing false counts these three uses without asking, which leaves the fourth launch to open
    // the question.
    for (int use = 0; use < 3; ++use) prompt().appLaunched(false);
    prompt().appLaunched(true);
    ASSERT_TRUE(asking());
    game.world.alert(RatingPrompt::RemindLater);

    // Waits are in milliseconds: 86,399,000 is 86,399 seconds, one short of a day. The further
    // 1,000 complete the 86,400 seconds, and the next foreground entry asks.
    game.world.wait(86'399'000);
    prompt().appEnteredForeground(true);
    EXPECT_FALSE(asking());
    game.world.wait(1000);
    prompt().appEnteredForeground(true);
    EXPECT_TRUE(asking());
}

TEST_F(RatingPromptTest, NeverAsksWithoutNetworkOrWhileAQuestionIsOpen) {
    reachable = false;
    prompt().userDidSignificantEvent(true);
    EXPECT_FALSE(asking());

    reachable = true;
    prompt().userDidSignificantEvent(true);
    prompt().userDidSignificantEvent(true);
    ASSERT_NE(game.world.frontAlert(), nullptr);
    EXPECT_EQ(game.world.window().alerts().size(), 1u);
    // All three events count: the one without network, the one that opened the question and the
    // one that arrived while it was open. Being unable to ask doesn't stop the counting.
    EXPECT_EQ(prompt().record().significantEvents, 3);
}

TEST_F(RatingPromptTest, ResigningActiveDismissesTheQuestionWithoutAnAnswer) {
    prompt().userDidSignificantEvent(true);
    ASSERT_TRUE(asking());

    game.world.automation().resign();

    EXPECT_FALSE(asking());
    EXPECT_EQ(game.world.frontAlert(), nullptr);
    const auto record = prompt().record();
    // Dismissal must not pass for a button press: a stored decline or rating would silence later
    // questions for good in this version.
    EXPECT_FALSE(record.declined || record.rated || record.reminderRequestTime);
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(RatingPromptTest, ANewVersionCountsAfresh) {
    auto& prefs = game.world.prefs();
    prefs.setString("ratingPrompt.version", "0.9-old");
    prefs.setString("ratingPrompt.firstUseTime", "1600000000");
    prefs.setInteger("ratingPrompt.uses", 40);
    prefs.setInteger("ratingPrompt.significantEvents", 40);
    prefs.setBool("ratingPrompt.declined", true);

    // The stored 40 uses, 40 events and the decline belong to another version, so the launch
    // starts a new record. Uses is 1 rather than 0 because the launch itself is counted in it.
    prompt().appLaunched(true);

    const auto record = prompt().record();
    EXPECT_NE(record.version, "0.9-old");
    EXPECT_EQ(record.uses, 1);
    EXPECT_EQ(record.significantEvents, 0);
    EXPECT_FALSE(record.declined);
    EXPECT_FALSE(asking());
}
