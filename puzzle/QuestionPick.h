#pragma once
#include "platform/foundation/Random.h"

#include <optional>

// Which remaining puzzle a level plays: the first one up to level 24, a random one from level
// 25 on, or the stored one when the player comes back to a level left for the home screen.
struct QuestionPickInput {
    int level = 1;
    int remaining = 0;         // puzzles left, as the progress store counts them
    int shortestList = 0;      // entries in the shortest answer list
    bool resume = false;       // the level was left through a home action
    bool appinit = false;      // replay the stored puzzle once
    int storedIndex = 0;
};

// The index to play, or nothing when no puzzle is left. A stored index that no longer names a
// remaining puzzle (a damaged preferences file) is picked anew.
std::optional<int> pickQuestion(const QuestionPickInput& in, platform::RandomSource& random);
