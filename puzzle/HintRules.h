#pragma once
#include "platform/foundation/Random.h"

#include <optional>
#include <string>
#include <vector>

// The four hints sold on the puzzle screen and the rules that decide what a bought hint may do.
namespace hints {

enum class Hint { RevealLetter = 1, RemoveLetters = 2, Shuffle = 3, RevealWord = 4 };

struct HintKind {
    Hint hint;
    int cost;                    // coins
    const char* shortOfCoins;    // title of the alert shown when the balance is below the cost
};

const HintKind& hintKind(Hint hint);
// The hint a panel button buys, by its tag: 1 to 3 name their hint, every other tag the word.
Hint hintForPanelTag(int tag);
// The number stored while a hint is bought and not yet applied; 0 means none.
int hintNumber(Hint hint);
std::optional<Hint> hintFromNumber(int number);

// Reveal a letter: the answer position to show, drawn at random among those not shown yet, or
// nothing once every position of an answer of `length` letters has been shown.
std::optional<int> revealPosition(int length, const std::vector<int>& revealed, platform::RandomSource& random);

// Remove some letters: a use takes a number of fillers away that depends on the answer's
// length, and is refused when it would leave too few keys. `removed` is the count taken away
// so far in the level; an accepted use gives the new count. Lengths outside 3 to 12 remove
// nothing and are never refused.
struct Removal {
    bool accepted;
    int removed;
};
Removal removeSomeLetters(int length, int removed);

// Keys a rebuild deals after `removed` fillers have been taken away.
constexpr int kFullKeyboard = 15;
inline int keysLeft(int removed) { return kFullKeyboard - removed; }

} // namespace hints
