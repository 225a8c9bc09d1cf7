/*
 * Checks how the keyboard's letters are chosen, compared and mixed. Scripted draws pin exact
 * results step by step, and seeded generators test rules that must hold whatever is drawn. Filling
 * starts from the answer's letters and appends fillers, and the shuffle tests use such keyboards
 * or hand-written ones together with the answer that defines which letters are neighbours.
 */
#include "puzzle/LetterKeys.h"

#include "FakeRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using letterkeys::answerLetters;

namespace {

std::vector<std::string> alphabetAtoZ() {
    std::vector<std::string> letters;
    for (char c = 'A'; c <= 'Z'; ++c) letters.emplace_back(1, c);
    return letters;
}

std::vector<std::string> split(const std::string& s) { return answerLetters(s); }

} // namespace

TEST(LetterKeysFill, DrawsInOrderAndSkipsLettersAlreadyDealt) {
    auto keys = answerLetters("CAT");
    // A is an answer letter, the second B and C are repeats: each is drawn again.
    ListedRandom draws({0, 1, 1, 3, 28, 4, 5});
    letterkeys::fill(keys, 7, alphabetAtoZ(), 26, draws);
    EXPECT_EQ(keys, split("CATBDEF"));
}

TEST(LetterKeysFill, KeepsAnswerRepeatsAndDealsDistinctFillers) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        XorshiftSource random(seed);
        auto keys = answerLetters("LEVEL");
        letterkeys::fill(keys, 15, alphabetAtoZ(), 26, random);
        ASSERT_EQ(keys.size(), 15u);
        // The answer's five letters stay in front in their order, with both L's and both E's kept.
        // The ten after them must be new.
        EXPECT_TRUE(std::equal(keys.begin(), keys.begin() + 5, split("LEVEL").begin()));
        std::set<std::string> fillers(keys.begin() + 5, keys.end());
        EXPECT_EQ(fillers.size(), 10u) << "fillers repeat, seed " << seed;
        for (const char* answerLetter : {"L", "E", "V"}) EXPECT_EQ(fillers.count(answerLetter), 0u);
    }
}

TEST(LetterKeysFill, EndsWithinTheListWhateverTheAlphabet) {
    struct Case {
        const char* name;
        std::vector<std::string> alphabet;
        int size;
        std::vector<std::uint32_t> draws;
        std::vector<std::string> expected;
    };
    // Filling may stop short of the 15 keys asked for. With ABCD and size 26, D and C are added
    // and nothing unused is left, so four keys remain. In AACC the A's are taken and C counts
    // once. A source stuck at 0 finds just A, yet C and D still come in, in alphabet order. An
    // empty alphabet or a size of zero adds nothing.
    const Case cases[] = {
        {"size past the list's end", split("ABCD"), 26, {3, 2, 1, 0}, split("ABDC")},
        {"too few distinct letters", split("AACC"), 4, {0, 1, 2, 3}, split("ABC")},
        {"a source that only finds answer letters", split("ABCD"), 4, {0}, split("ABCD")},
        {"no alphabet", {}, 26, {5}, split("AB")},
        {"size zero", split("ABCD"), 0, {5}, split("AB")},
        {"two-symbol fillers", {"$$", "%%", "A"}, 3, {0, 2, 1}, {"A", "B", "$$", "%%"}},
    };
    for (const auto& c : cases) {
        auto keys = answerLetters("AB");
        ListedRandom random(c.draws);
        letterkeys::fill(keys, 15, c.alphabet, c.size, random);
        EXPECT_EQ(keys, c.expected) << c.name;
    }
}

TEST(LetterKeysNeighbours, AreOnePlaceApartInTheAnswer) {
    const auto reference = split("BALL"); // L first stands at 2
    struct Case { const char* a; const char* b; bool neighbours; };
    // B is at 0, A at 1 and L at 2, its first place. B and L are two apart, L and itself are zero
    // apart, and X has no place at all.
    const Case cases[] = {
        {"B", "A", true}, {"A", "B", true}, {"A", "L", true}, {"B", "L", false},
        {"L", "L", false}, {"A", "X", false}, {"X", "Y", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(letterkeys::areAnswerNeighbours(c.a, c.b, reference), c.neighbours) << c.a << c.b;
}

TEST(LetterKeysShuffle, FollowsTheNeighbourRulesStepByStep) {
    struct Case {
        const char* name;
        std::string keys, answer;
        std::vector<std::int32_t> draws;
        std::string expected;
    };
    // A draw counts from the place being filled, so 0 leaves the key where it is. In the first
    // case place 1 with draw 1 picks index 2, the B, which changes places with the A at 0. In the
    // second-row cases A stands at 2, six back from 8, or at 3, which is not tested.
    const Case cases[] = {
        // At 1 the drawn B would follow A: it goes to 0 instead and place 1 is drawn again.
        {"first row steps back", "AxByzwvu", "AB", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, "BxAyzwvu"},
        {"fillers never step back", "xAyzwvuB", "AB", {0}, "xAyzwvuB"},
        {"the first key of row two is not tested", "xyzwvuAB", "AB", {0}, "xyzwvuAB"},
        // At 8 B is a neighbour of the key before (C) and of the key six back (A).
        {"row two needs both neighbours", "xyAzwvuCBqrstop", "ABC", {0}, "xyAzwvuBCqrstop"},
        {"row two with one neighbour stays", "xyzAwvuCBqrstop", "ABC", {0}, "xyzAwvuCBqrstop"},
        // The last place of a short keyboard has one key left: it is not tested, so it ends.
        {"five keys end", "xyzAB", "AB", {0}, "xyzAB"},
        {"seven keys end", "xyzwvAB", "AB", {0}, "xyzwvAB"},
    };
    for (const auto& c : cases) {
        auto keys = split(c.keys);
        ListedSeeded random(c.draws);
        letterkeys::shuffle(keys, split(c.answer), random);
        EXPECT_EQ(keys, split(c.expected)) << c.name;
    }
}

TEST(LetterKeysShuffle, EndsWithAPermutationForEveryKeyCount) {
    const char* answers[] = {"CAT", "BOOK", "LEVEL", "BANANA", "MISSISSIPPI", "ABCDEFGHIJKL"};
    for (const char* answer : answers) {
        for (int count : {5, 7, 9, 10, 11, 12, 15}) {
            auto base = answerLetters(answer);
            // A twelve-letter answer does not fit on eleven keys or fewer.
            if (static_cast<int>(base.size()) > count) continue;
            XorshiftSource fillDraws(count);
            auto alphabet = split("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
            letterkeys::fill(base, count, alphabet, 26, fillDraws);
            auto sorted = base;
            std::sort(sorted.begin(), sorted.end());
            for (std::uint32_t seed = 1; seed <= 300; ++seed) {
                Xorshift random(seed);
                auto keys = base;
                letterkeys::shuffle(keys, answerLetters(answer), random);
                std::sort(keys.begin(), keys.end());
                // Comparing sorted copies shows that no key was lost or doubled, also for answers
                // with repeated letters.
                ASSERT_EQ(keys, sorted) << answer << " " << count << " keys, seed " << seed;
            }
        }
    }
}

TEST(LetterKeysShuffle, AnAdversarialGeneratorStillEnds) {
    // Always drawing the next place keeps two neighbours swapping places; the shuffle still ends.
    auto keys = split("ABxyzwvuqrstopn");
    // At place 1 B follows A and they swap, then A follows B and they swap back. Without a limit
    // on the retries this would go on for good.
    ListedSeeded random({0});
    letterkeys::shuffle(keys, split("AB"), random);
    EXPECT_EQ(keys.size(), 15u);
}

TEST(LetterKeysShuffle, SeparatesNeighboursMoreOftenThanChance) {
    // Over many seeds, answer neighbours stand side by side on the first row less often than
    // after a plain shuffle drawn from the same generator.
    const auto reference = split("ABCDEFG");
    const auto base = split("ABCDEFGxyzwvuqr");
    auto adjacentPairs = [&](const std::vector<std::string>& keys) {
        int pairs = 0;
        // The first row has seven keys and so six pairs. A true result adds one.
        for (int i = 1; i < 7; ++i) pairs += letterkeys::areAnswerNeighbours(keys[i], keys[i - 1], reference);
        return pairs;
    };
    int shuffled = 0, plain = 0;
    for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
        Xorshift random(seed);
        auto keys = base;
        letterkeys::shuffle(keys, reference, random);
        shuffled += adjacentPairs(keys);

        Xorshift plainRandom(seed);
        auto plainKeys = base;
        // A plain shuffle: place i takes a random key from i to the end.
        for (std::size_t i = 0; i < plainKeys.size(); ++i)
            std::swap(plainKeys[i], plainKeys[i + plainRandom.next() % (plainKeys.size() - i)]);
        plain += adjacentPairs(plainKeys);
    }
    // The neighbours must be less than half as frequent. The seeds are fixed, so the outcome does
    // not vary between runs.
    EXPECT_LT(shuffled * 2, plain);
}
