#include "puzzle/PlaceholderLetters.h"

#include <gtest/gtest.h>

TEST(PlaceholderLetters, LooksUpOneCharacterFirstMatchFirst) {
    struct Case { const char* symbol; const char* language; const char* shown; };
    const Case cases[] = {
        {"@", "en", "È"}, {"$", "fr", "É"}, {"=", "ru", "Я"}, {"0", "ru", "Л"}, {"&", "de", "ß"},
        {"*", "de", "Ö"}, {"+", "de", "Ü"}, {"*", "en", "Ö"},
        // In Russian the shared symbols stand for the Cyrillic letters.
        {"*", "ru", "Ч"}, {"+", "ru", "Ю"},
        {"a", "en", "A"}, {"A", "en", "A"}, {",", "en", ","},
        // A doubled symbol is found only as a whole key title.
        {"$$", "pt", "Ã"}, {"++", "pt", "Ó"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayLetter(c.symbol, c.language), c.shown) << c.symbol << " in " << c.language;
}

TEST(PlaceholderLetters, SolvedWordSpacesTheDisplayLetters) {
    struct Case { const char* entry; const char* language; const char* text; };
    const Case cases[] = {
        {"caf$", "fr", "C A F É"},
        {"073", "ru", "Л И Д"},
        {"5*", "ru", "Ж Ч"},
        {"k$$e", "pt", "K É É E"},   // inside an answer "$$" is two characters
        {"cat", "en", "C A T"},
        {"abcdefghijkl", "en", "A B C D E F G H I J K L"},
        {"", "en", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(solvedWordText(c.entry, c.language), c.text) << c.entry;
}
