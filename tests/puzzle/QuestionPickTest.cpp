/*
 * Checks which index pickQuestion gives for a level, the list counts and a stored index, with a
 * random source scripted to one value so that each expected pick can be worked out by hand.
 */
#include "puzzle/QuestionPick.h"

#include "FakeRandom.h"

#include <gtest/gtest.h>

TEST(QuestionPick, ChoosesByLevelResumeAndWhatIsLeft) {
    struct Case {
        const char* name;
        QuestionPickInput in;
        std::optional<int> picked;
    };
    // The scripted 1234567 is reduced by the smaller count: 1234567 % 100 is 67, and with counts
    // of 100 and 7 it is 5. A stored index equal to the count, 10 of 10, is already past the end.
    const Case cases[] = {
        {"level 24 plays the first", {24, 101, 101, false, false, 0}, 0},
        {"level 25 plays a random one", {25, 100, 100, false, false, 0}, 1234567 % 100},
        {"one left is always the first", {80, 1, 1, false, false, 0}, 0},
        {"home button brings the same back", {30, 50, 50, true, false, 17}, 17},
        {"resume below 25 too", {3, 123, 123, true, false, 5}, 5},
        {"a stored index past the lists is picked anew", {3, 10, 10, true, false, 10}, 0},
        {"a negative stored index is picked anew", {30, 100, 100, true, false, -4}, 1234567 % 100},
        {"appinit replays the stored one", {3, 100, 100, false, true, 9}, 9},
        {"the random pick stays within the shortest list", {40, 100, 7, false, false, 0}, 1234567 % 7},
        {"nothing remaining", {125, 0, 0, false, false, 0}, std::nullopt},
        {"a negative count", {125, -3, 5, false, false, 0}, std::nullopt},
        {"empty lists", {30, 4, 0, true, false, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        ListedRandom random({1234567});
        EXPECT_EQ(pickQuestion(c.in, random), c.picked) << c.name;
    }
}
