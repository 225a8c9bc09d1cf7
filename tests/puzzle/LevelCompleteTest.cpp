/*
 * Solves a puzzle by typing its word and follows what comes next: the letters on the
 * level-complete screen, the level and coins carried on, and where the continue button leads. The
 * world is built from the options below, and levelComplete gives the screen once the word is
 * typed.
 */
#include "PuzzleWorld.h"

#include <gtest/gtest.h>

using platform::DeviceKind;

namespace {

PuzzleWorldOptions game(std::vector<std::string> english, DeviceKind device = DeviceKind::Phone, int level = 1) {
    PuzzleWorldOptions o;
    o.device = device;
    o.english = std::move(english);
    o.level = level;
    // Fixed system draws keep a run repeatable.
    o.systemRandom = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    return o;
}

// Letter k has the tag 300 + k. The result is null when no label has that tag.
std::shared_ptr<platform::Label> letterLabel(questions& screen, int k) {
    return std::dynamic_pointer_cast<platform::Label>(screen.view()->viewWithTag(300 + k));
}

} // namespace

TEST(LevelComplete, FliesTheSolvedWordsLettersIntoPlace) {
    struct Case { DeviceKind device; std::string word; double firstX, lastX, y; };
    // On phones the letters are 22 apart, so "cat" spans 116 to 116 + 2 * 22 = 160. On the tablet
    // they are 50 apart, so twelve span 150 to 150 + 11 * 50 = 700.
    const Case cases[] = {
        {DeviceKind::Phone, "cat", 116, 160, 137},
        {DeviceKind::Tall, "cat", 116, 160, 167},
        {DeviceKind::Phone, "rainbow", 94, 226, 137},
        {DeviceKind::Tablet, "abcdefghijkl", 150, 700, 299},
    };
    for (const auto& c : cases) {
        PuzzleWorld w(game({c.word, "dog"}, c.device));
        w.type(c.word);
        auto* done = w.levelComplete();
        ASSERT_TRUE(done);
        const int last = static_cast<int>(c.word.size()) - 1;
        EXPECT_EQ(letterLabel(*done, 0)->text(), std::string(1, static_cast<char>(std::toupper(c.word[0]))));
        EXPECT_EQ(letterLabel(*done, 0)->frame().x, c.firstX) << c.word;
        EXPECT_EQ(letterLabel(*done, last)->frame().x, c.lastX) << c.word;
        EXPECT_EQ(letterLabel(*done, last)->frame().y, c.y) << c.word;
        // No letter may follow the last one, whether the label is absent or blank.
        EXPECT_TRUE(letterLabel(*done, last + 1) == nullptr || letterLabel(*done, last + 1)->text().empty());
        EXPECT_EQ(done->challengefriendlabel->text(), "Level number is:2");
        // The tall phone moves the continue button and the caption down (fixture: 300, 110).
        const bool tall = c.device == DeviceKind::Tall;
        EXPECT_EQ(done->continueButton.lock()->frame().y, tall ? 355 : 300);
        EXPECT_EQ(done->thewordwas.lock()->frame().y, tall ? 135 : 110);

        // The letters wobble, then stand upright.
        EXPECT_NE(letterLabel(*done, 0)->transform(), platform::Transform::identity());
        // Lets the wobble finish before the transforms are compared.
        w.world().wait(5000);
        for (int k = 0; k <= last; ++k) EXPECT_EQ(letterLabel(*done, k)->transform(), platform::Transform::identity());
    }
}

TEST(LevelComplete, ContinueLeadsThroughTheHomeScreenIntoTheNextPuzzle) {
    PuzzleWorld w(game({"cat", "dog", "owl"}));
    w.type("cat");
    ASSERT_TRUE(w.levelComplete());
    w.world().tap("continueButton");
    w.world().wait(1000);
    auto* next = w.puzzle();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->namestring, "dog");
    EXPECT_EQ(next->barlevellabel->text(), "2");
    // The starting 200 coins plus 3 for the solved word.
    EXPECT_EQ(next->barcoinlabel->text(), "203");
    // The finished screens must not pile up on the stack.
    EXPECT_EQ(w.nav().viewControllers().size(), 2u);
}

TEST(LevelComplete, FromLevel125ContinueShowsTheAllLevelsAlertAndStays) {
    // Starting at 124, one solved word reaches 125, where continue raises an alert instead of
    // opening "dog".
    PuzzleWorld w(game({"cat", "dog"}, DeviceKind::Phone, 124));
    w.type("cat");
    auto* done = w.levelComplete();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->challengefriendlabel->text(), "Level number is:125");
    w.world().tap("continueButton");
    w.world().wait(1000);
    auto* alert = w.world().frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Congratulations!");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
    w.world().alert(0);
    EXPECT_EQ(w.world().frontAlert(), nullptr);
    // Comparing pointers shows that it is the same screen and not a new one.
    EXPECT_EQ(w.levelComplete(), done);
}
