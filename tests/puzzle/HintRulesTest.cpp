/*
 * Checks the hint rules without a screen: which removals are accepted, and how a position to
 * reveal is drawn when some are already shown.
 */
#include "FakeRandom.h"

#include "puzzle/HintRules.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(HintRules, RemoveSomeLettersOutsideThreeToTwelveChangesNothingAndIsNeverRefused) {
    for (int length : {0, 2, 13}) {
        for (int removed : {0, 5}) {
            const auto r = hints::removeSomeLetters(length, removed);
            EXPECT_TRUE(r.accepted) << length;
            EXPECT_EQ(r.removed, removed) << length;
        }
    }
}

TEST(HintRules, RevealPositionDrawsOnlyPositionsNotShownYet) {
    // The draws 0, 0, 1, 1, 2, 2 ... over a five-letter answer: each repeat is drawn again.
    ListedRandom random({0, 0, 1, 1, 2, 2, 3, 3, 4, 4});
    std::vector<int> shown;
    // The loop ends by itself once all five positions are in `shown`, because the call then
    // returns nothing.
    while (auto p = hints::revealPosition(5, shown, random)) {
        ASSERT_LT(*p, 5);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), *p), 0) << *p;
        shown.push_back(*p);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(hints::revealPosition(0, {}, random));
}

TEST(HintRules, RevealPositionEndsWhenTheDrawsKeepFindingShownPositions) {
    ListedRandom alwaysZero({0});
    // Each draw is 0, which is taken, yet the call returns 1, the lowest position not shown.
    EXPECT_EQ(hints::revealPosition(4, {0, 2}, alwaysZero), 1);
}
