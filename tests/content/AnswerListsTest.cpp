/*
 * Checks the shipped answer lists and key alphabets against the rules the puzzles rely on.
 * Parameterised tests load each list through content::listFile, gather the broken entries in a
 * Faults object and fail once with all of them. The answer tests look at the number and form of
 * entries; the alphabet tests look at the key titles and then at whether they can spell the
 * language's answers.
 */
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

constexpr std::size_t kPuzzles = 125;
const char* const kTwoSymbolCodes[] = {"$$", "%%", "&&", "**", "++"};

// Joins the faults found into one message, so a broken file reports all of them at once.
class Faults {
public:
    // Takes any mix of streamable values and writes them to one line in order, so callers need not
    // convert sizes or characters first.
    template <class... Parts>
    void add(const Parts&... parts) {
        std::ostringstream line;
        (line << ... << parts);
        lines_.push_back(line.str());
    }
    bool empty() const { return lines_.empty(); }
    std::string text() const {
        std::string out;
        for (const auto& l : lines_) out += "\n  " + l;
        return out;
    }

private:
    std::vector<std::string> lines_;
};

// Compares byte values, so capitals and the bytes of accented UTF-8 letters are refused whatever
// the locale.
bool lowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// An entry must have 3 to 12 bytes, be unique, and hold only a to z or, unless englishOnly is set,
// answer symbols. Checking goes on after a fault, so one entry can add several lines: "a$$" passes
// the length check but is reported for the code "$$".
void checkEntries(const std::vector<std::string>& entries, bool englishOnly, Faults& faults) {
    std::set<std::string> seen;
    for (const auto& entry : entries) {
        if (entry.size() < 3 || entry.size() > 12) faults.add('"', entry, "\" has ", entry.size(), " characters");
        for (const char c : entry)
            if (!lowerLetter(c) && (englishOnly || !content::isAnswerSymbol(c)))
                faults.add('"', entry, "\" holds '", c, "'");
        for (const char* code : kTwoSymbolCodes)
            if (entry.find(code) != std::string::npos) faults.add('"', entry, "\" holds the code ", code);
        if (!seen.insert(entry).second) faults.add('"', entry, "\" is repeated");
    }
}

class AnswerList : public testing::TestWithParam<std::string> {};

TEST_P(AnswerList, HoldsOneHundredTwentyFiveWellFormedEntries) {
    const auto entries = content::listFile(GetParam());
    // A line break at the end, a blank or a doubled comma changes the count or an entry.
    ASSERT_EQ(entries.size(), kPuzzles);
    Faults faults;
    // Only these two lists are limited to plain letters; the others may also use the answer
    // symbols.
    const bool english = GetParam() == "q_eng" || GetParam() == "q_qmt";
    checkEntries(entries, english, faults);
    EXPECT_TRUE(faults.empty()) << GetParam() << ":" << faults.text();
}

INSTANTIATE_TEST_SUITE_P(Lists, AnswerList,
                         testing::Values("q_eng", "q_french", "q_spanish", "q_portugese", "q_german", "q_dutch",
                                         "q_italian", "q_russian", "q_qmt"));

// Compares whole words, and EXPECT lets the loop go on, so each shared word is named.
TEST(SecondPuzzleSet, DiffersFromThePlayedSet) {
    const auto played = content::listFile("q_eng");
    const std::set<std::string> first(played.begin(), played.end());
    for (const auto& word : content::listFile("q_qmt")) EXPECT_EQ(first.count(word), 0u) << word;
}

class Alphabet : public testing::TestWithParam<content::Language> {};

TEST_P(Alphabet, HasItsSizeOfDistinctKeyTitles) {
    const auto& language = GetParam();
    const auto entries = content::listFile(language.alphabet);
    EXPECT_EQ(entries.size(), language.alphabetSize);
    // A set drops duplicates, so a smaller set means a title occurs twice. The size check above
    // alone would miss a repeat that takes the place of a missing title.
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), entries.size()) << "repeated entries";
    Faults faults;
    for (const auto& title : entries) {
        const bool single = title.size() == 1 && (lowerLetter(title[0]) || content::isAnswerSymbol(title[0]));
        if (!single && !content::isTwoSymbolCode(title)) faults.add("\"", title, "\" is not a key title");
    }
    EXPECT_TRUE(faults.empty()) << language.alphabet << ":" << faults.text();
}

// Looking up single characters is enough because checkEntries forbids two-symbol codes inside
// answers. An alphabet may therefore hold such a code as a title, but it can't stand in for the
// single symbol an answer needs.
TEST_P(Alphabet, HoldsEveryCharacterOfTheLanguagesAnswers) {
    const auto& language = GetParam();
    const auto alphabet = content::listFile(language.alphabet);
    const std::set<std::string> titles(alphabet.begin(), alphabet.end());
    Faults faults;
    for (const auto& entry : content::listFile(language.answers))
        for (const char c : entry)
            if (!titles.count(std::string(1, c))) faults.add('"', entry, "\" needs '", c, "'");
    EXPECT_TRUE(faults.empty()) << language.alphabet << ":" << faults.text();
}

// The code becomes part of the test name, so each language needs a distinct code made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, Alphabet, testing::ValuesIn(content::languages()),
                         [](const auto& info) { return info.param.code; });

} // namespace
