// The puzzle screen's ways out (home, coin shop) and the picture zoom.
#include "PuzzleWorld.h"

#include "puzzle/PuzzleLayout.h"

#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::DeviceKind;
using platform::Rect;

namespace {

const std::vector<std::string> kWords = {"cat", "dog", "owl", "bee", "ant"};

std::size_t depth(const platform::View& parent, const std::shared_ptr<platform::View>& child) {
    const auto& subviews = parent.subviews();
    return static_cast<std::size_t>(std::find(subviews.begin(), subviews.end(), child) - subviews.begin());
}

} // namespace

// Leaving a level half played: the next screen shows the same puzzle with everything of the
// level in progress gone but what was paid.
TEST(Navigation, TheHomeActionsBringTheSamePuzzleBack) {
    struct Case {
        const char* name;
        bool topBarButton;
        bool straightBackIn; // the home screen opens the puzzle again at once
    };
    const Case cases[] = {
        {"top-bar home button", true, false},
        {"interface home action, going straight back", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = words(kWords);
        o.level = 30; // a random pick: only the stored index brings the same puzzle back
        PuzzleWorld w(std::move(o));
        w.prefs().setBool("firstscreen_qmo", true);
        auto* first = w.puzzle();
        std::weak_ptr<platform::ViewController> firstScreen = w.nav().viewControllers().back();
        const std::string puzzle = first->namestring;
        const int stored = w.prefs().integerForKey("questionnumber_qmo");
        w.world().tap("removesomeletterbtn");
        w.world().tap("revealletterbtn");
        w.type(puzzle.substr(0, 1));

        if (c.topBarButton) {
            w.world().tap("leftbarbutton");
        } else {
            ASSERT_TRUE(first->performAction("homePushed:", nullptr));
        }
        w.world().wait(500);
        EXPECT_EQ(w.prefs().boolForKey("firstscreen_qmo"), c.straightBackIn);
        if (c.straightBackIn) {
            ASSERT_EQ(w.nav().viewControllers().size(), 2u);
        } else {
            ASSERT_EQ(w.nav().viewControllers().size(), 1u) << "the home screen stays";
            EXPECT_TRUE(w.prefs().boolForKey("homeqmo"));
            w.nav().pushViewController(std::make_shared<mainscreen_qmo>(), true); // play
        }
        auto* again = w.puzzle();
        ASSERT_TRUE(again);
        EXPECT_TRUE(firstScreen.expired()) << "the level left ends with its screen";
        EXPECT_EQ(again->namestring, puzzle);
        EXPECT_EQ(w.prefs().integerForKey("questionnumber_qmo"), stored);
        EXPECT_FALSE(w.prefs().boolForKey("homeqmo"));
        EXPECT_EQ(w.coins(), 200 - 90 - 60);
        EXPECT_EQ(w.prefs().integerForKey("gamelevel_qmo"), 30);
        EXPECT_EQ(w.prefs().integerForKey("totalquestions_qmo"), 5);
        EXPECT_EQ(w.keys().size(), 15u);
        EXPECT_EQ(again->anscount1, 0);
        EXPECT_TRUE(again->revealletterarray.empty());
        EXPECT_TRUE(again->hint1->text().empty() && again->hint2->text().empty() && again->hint3->text().empty());
    }
}

TEST(Navigation, TheCoinButtonsOpenTheShopAndTheBalanceIsCurrentOnReturn) {
    for (const char* button : {"inApp", "inappplus"}) {
        PuzzleWorld w(words(kWords));
        auto* s = w.puzzle();
        w.world().tap(button);
        // A second tap while the shop slides in opens no second shop.
        s->InappPushed(nullptr);
        ASSERT_EQ(w.nav().viewControllers().size(), 3u) << button;
        EXPECT_STREQ(w.nav().topViewController()->className(), "inappclasses");
        w.world().wait(500);

        w.prefs().setInteger("totalcoins", 550); // as a purchase in the shop leaves it
        w.world().tap("ButtonCancel");
        w.world().wait(500);
        EXPECT_EQ(w.puzzle(), s);
        EXPECT_EQ(s->barcoinlabel->text(), "550");
        EXPECT_EQ(s->barlevellabel->text(), "1");
    }
}

TEST(Navigation, ATapOnAnEmptyAnswerSlotDoesNothing) {
    PuzzleWorld w(words(kWords));
    auto* s = w.puzzle();
    const auto keys = w.keyTitles();
    w.world().tap("5");
    EXPECT_EQ(s->anscount1, 0);
    EXPECT_EQ(w.keyTitles(), keys);
    EXPECT_EQ(w.puzzle(), s);
}

// A tapped picture grows over the grid in half a second and the next tap on the grid puts it
// back; it stays in front of the other pictures.
TEST(Navigation, APictureZoomsOverTheGridAndBack) {
    struct Case { DeviceKind device; PuzzleLayout layout; Rect zoomed; };
    const Case cases[] = {
        {DeviceKind::Phone, PuzzleLayout::Phone, {4, 41, 326, 230}},
        {DeviceKind::Tall, PuzzleLayout::TallPhone, {4, 41, 326, 260}},
        {DeviceKind::Tablet, PuzzleLayout::Tablet, {34, 94, 701, 540}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.device));
        PuzzleWorld w(words(kWords, c.device));
        auto* s = w.puzzle();
        const auto& grid = puzzleFrames(c.layout).pictures;
        const auto now = [] { return platform::RunLoop::main().now(); };

        w.world().tap("pic1");
        EXPECT_TRUE(s->chk1);
        EXPECT_EQ(s->pic1->frame(), c.zoomed);
        EXPECT_TRUE(s->pic1->transform().isIdentity());
        EXPECT_EQ(s->view()->subviews().back(), s->pic1);
        w.world().wait(250);
        const Rect midway = s->pic1->presentationFrame(now());
        EXPECT_GT(midway.width, grid[0].width);
        EXPECT_LT(midway.width, c.zoomed.width);
        w.world().wait(250);
        EXPECT_EQ(s->pic1->presentationFrame(now()), c.zoomed);

        // The zoomed picture covers the grid: a tap where picture 4 stands puts picture 1 back.
        w.world().tapAt(grid[3].center());
        w.world().wait(500);
        EXPECT_FALSE(s->chk1);
        EXPECT_EQ(s->pic1->frame(), grid[0]);
        EXPECT_EQ(s->pic4->frame(), grid[3]);
        EXPECT_EQ(s->pic1->presentationFrame(now()), grid[0]);
        for (const auto& other : std::vector<std::shared_ptr<platform::View>>{s->pic2, s->pic3, s->pic4, s->pic11,
                                                                             s->pic12, s->pic13, s->pic14})
            EXPECT_GT(depth(*s->view(), s->pic1), depth(*s->view(), other));

        w.world().tap("pic3");
        EXPECT_EQ(s->pic3->frame(), c.zoomed);
        w.world().tap("pic3");
        EXPECT_EQ(s->pic3->frame(), grid[2]);
    }
}
