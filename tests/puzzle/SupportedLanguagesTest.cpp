/*
 * Pins the order of the language table and some of its alphabet and question-list settings, then
 * the lookup that turns a preferred-language tag into one of its rows.
 */
#include "puzzle/SupportedLanguages.h"

#include <gtest/gtest.h>

TEST(SupportedLanguages, HoldsTheEightLanguagesInOrder) {
    std::string codes;
    for (const auto& row : supportedLanguages()) codes += std::string(row.code) + " ";
    EXPECT_EQ(codes, "en fr es pt de nl it ru ");
    const auto& ru = supportedLanguageFor("ru");
    EXPECT_STREQ(ru.alphabetFile, "a_russian");
    EXPECT_STREQ(ru.listKey, "allquestions_russian");
    EXPECT_EQ(ru.alphabetSize, 33);
    EXPECT_EQ(ru.list, &DataManager::allquestions_russian);
    EXPECT_EQ(supportedLanguageFor("en").list, &DataManager::allquestions_qmo);
    EXPECT_STREQ(supportedLanguageFor("en").listKey, "allquestionsarray_qmo");
}

TEST(SupportedLanguages, FallsBackToThePrimaryLanguageThenEnglish) {
    struct Case { const char* preferred; const char* row; };
    // Letter case is ignored and the part before '-' or '_' decides: "de_AT" gives de and "RU-ru"
    // gives ru. A primary part with no row, as in "zh-Hans" or "-", gives en.
    const Case cases[] = {
        {"pt", "pt"}, {"pt-BR", "pt"}, {"en-US", "en"}, {"FR", "fr"}, {"de_AT", "de"},
        {"RU-ru", "ru"}, {"zh-Hans", "en"}, {"", "en"}, {"-", "en"},
    };
    for (const auto& c : cases) EXPECT_STREQ(supportedLanguageFor(c.preferred).code, c.row) << c.preferred;
}
