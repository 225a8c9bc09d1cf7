/*
 * Chooses an index below both the remaining count and the shortest list's length.
 */
#include "QuestionPick.h"

#include <algorithm>

std::optional<int> pickQuestion(const QuestionPickInput& in, platform::RandomSource& random) {
    const int available = std::min(in.remaining, in.shortestList);
    if (available <= 0) return std::nullopt;
    const bool storedValid = in.storedIndex >= 0 && in.storedIndex < available;
    if (in.resume && storedValid) return in.storedIndex;
    int q = in.level < 25 ? 0 : static_cast<int>(random.next() % static_cast<unsigned>(available));
    // Without resume, a valid stored index still replaces the one just chosen.
    if (in.appinit && storedValid) q = in.storedIndex;
    return q;
}
