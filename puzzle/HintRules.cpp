#include "HintRules.h"

#include <algorithm>

namespace hints {
namespace {

const HintKind kKinds[] = {
    {Hint::RevealLetter, 60, "You dont have enough coins to Reveal a Letter!"},
    {Hint::RemoveLetters, 90, "You dont have enough coins to Remove some Letters!"},
    {Hint::Shuffle, 135, "You dont have enough coins to Shuffle Letters!"},
    {Hint::RevealWord, 195, "You dont have enough coins to Reveal the Word!"},
};

// Per answer length 3 to 12: the keys one use takes away, and whether a use is refused already
// when it would leave exactly as many keys as the answer has letters (else only below that).
struct RemovalStep {
    int keys;
    bool refusedAtLength;
};
constexpr RemovalStep kRemovalSteps[] = {
    {5, false}, {4, true}, {4, true}, {5, true}, {3, false},
    {3, false}, {2, false}, {2, false}, {2, false}, {1, false},
};

// Draws that find only shown positions before the next unshown one is taken in order; a fair
// random source never gets near this.
constexpr int kMaxFruitlessDraws = 10'000;

} // namespace

const HintKind& hintKind(Hint hint) { return kKinds[static_cast<int>(hint) - 1]; }

Hint hintForPanelTag(int tag) {
    switch (tag) {
    case 1: return Hint::RevealLetter;
    case 2: return Hint::RemoveLetters;
    case 3: return Hint::Shuffle;
    default: return Hint::RevealWord;
    }
}

int hintNumber(Hint hint) { return static_cast<int>(hint); }

std::optional<Hint> hintFromNumber(int number) {
    if (number < 1 || number > 4) return std::nullopt;
    return static_cast<Hint>(number);
}

std::optional<int> revealPosition(int length, const std::vector<int>& revealed, platform::RandomSource& random) {
    const auto shown = [&](int p) { return std::find(revealed.begin(), revealed.end(), p) != revealed.end(); };
    int unshown = 0;
    for (int p = 0; p < length; ++p) unshown += shown(p) ? 0 : 1;
    if (unshown == 0) return std::nullopt;
    for (int draw = 0; draw < kMaxFruitlessDraws; ++draw) {
        const int p = static_cast<int>(random.next() % static_cast<std::uint32_t>(length));
        if (!shown(p)) return p;
    }
    int p = 0;
    while (shown(p)) ++p;
    return p;
}

Removal removeSomeLetters(int length, int removed) {
    if (length < 3 || length > 12) return {true, removed};
    const RemovalStep& step = kRemovalSteps[length - 3];
    // A five-letter answer has one use only.
    if (length == 5 && removed > 0) return {false, removed};
    const int after = removed + step.keys;
    const int left = keysLeft(after);
    const bool refused = step.refusedAtLength ? left <= length : left < length;
    if (refused) return {false, removed};
    return {true, after};
}

} // namespace hints
