#include "LetterKeys.h"

#include "Utf8.h"

#include <algorithm>
#include <set>

namespace letterkeys {
namespace {

// Draws that find only letters already dealt before the fill takes the next free letter in
// alphabet order instead; a fair random source never gets near this.
constexpr int kMaxFruitlessDraws = 10'000;
// Step-backs after which the shuffle stops testing neighbours; likewise out of reach in play.
constexpr int kMaxStepBacks = 10'000;

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

} // namespace

std::vector<std::string> answerLetters(const std::string& entry) { return utf8Characters(entry); }

void fill(std::vector<std::string>& keys, int count, const std::vector<std::string>& alphabet, int alphabetSize,
          platform::RandomSource& random) {
    const auto size = static_cast<std::size_t>(std::clamp<long>(alphabetSize, 0, static_cast<long>(alphabet.size())));
    std::set<std::string> free;
    for (std::size_t k = 0; k < size; ++k)
        if (!contains(keys, alphabet[k])) free.insert(alphabet[k]);

    int fruitless = 0;
    while (static_cast<int>(keys.size()) < count && !free.empty()) {
        const std::string& drawn = alphabet[random.next() % size];
        if (free.erase(drawn) != 0) {
            keys.push_back(drawn);
            fruitless = 0;
        } else if (++fruitless >= kMaxFruitlessDraws) {
            auto next = std::find_if(alphabet.begin(), alphabet.begin() + static_cast<long>(size),
                                     [&](const std::string& s) { return free.count(s) != 0; });
            free.erase(*next);
            keys.push_back(*next);
            fruitless = 0;
        }
    }
}

bool areAnswerNeighbours(const std::string& a, const std::string& b, const std::vector<std::string>& reference) {
    const auto pa = std::find(reference.begin(), reference.end(), a);
    const auto pb = std::find(reference.begin(), reference.end(), b);
    if (pa == reference.end() || pb == reference.end()) return false;
    const auto distance = pa - pb;
    return distance == 1 || distance == -1;
}

void shuffle(std::vector<std::string>& keys, const std::vector<std::string>& reference, platform::SeededRandom& random) {
    const std::size_t n = keys.size();
    int stepBacks = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + static_cast<std::uint32_t>(random.next()) % (n - i);
        if (stepBacks < kMaxStepBacks) {
            const bool firstRow = i >= 1 && i <= 6;
            const bool secondRow = i >= 8 && i != 15;
            // On the first row the last place of a short keyboard has one key left to draw:
            // stepping back there could never bring another, so it is not tested.
            const bool lastCandidate = i + 1 == n;
            bool stepBack = false;
            if (firstRow && !lastCandidate)
                stepBack = areAnswerNeighbours(keys[j], keys[i - 1], reference);
            else if (secondRow)
                stepBack = areAnswerNeighbours(keys[j], keys[i - 1], reference) &&
                           areAnswerNeighbours(keys[j], keys[i - 6], reference);
            if (stepBack) {
                --i;
                ++stepBacks;
            }
        }
        std::swap(keys[i], keys[j]);
    }
}

} // namespace letterkeys
