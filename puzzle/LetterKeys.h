#pragma once
#include "platform/foundation/Random.h"

#include <string>
#include <vector>

// The strings on a level's letter keys: the answer's letters, distinct filler letters from the
// language's alphabet, and a shuffle that keeps the answer's neighbours apart more often than
// chance would.
namespace letterkeys {

// The answer's characters, one string each, repeats kept.
std::vector<std::string> answerLetters(const std::string& entry);

// Appends fillers drawn from the first `alphabetSize` entries of `alphabet` until `keys` holds
// `count` entries; a filler equal to a key already there is drawn again. Stops early, rather
// than draw for ever, when the alphabet has no more distinct letters to give.
void fill(std::vector<std::string>& keys, int count, const std::vector<std::string>& alphabet, int alphabetSize,
          platform::RandomSource& random);

// Both strings stand in `reference` (the answer's letters) and their first places are one apart.
bool areAnswerNeighbours(const std::string& a, const std::string& b, const std::vector<std::string>& reference);

// Puts `keys` in a random order in place. A drawn key that would stand next to its answer
// neighbour is moved one place back and the place drawn again; on the second row this needs
// neighbours on both sides of the first row's letter above. Always ends.
void shuffle(std::vector<std::string>& keys, const std::vector<std::string>& reference, platform::SeededRandom& random);

} // namespace letterkeys
