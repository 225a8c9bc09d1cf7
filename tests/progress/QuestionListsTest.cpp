/*
 * Pins down how list text becomes entries, with parseQuestionList on literals and
 * readQuestionListResource on files that the fixture writes.
 */
#include "ProgressFixture.h"

TEST(QuestionListFormat, SplitsAtEveryCommaAndTrimsNothing) {
    struct Case { const char* text; DataManager::List entries; };
    // The entry count is the comma count plus one, so "lion," gives two entries and empty text
    // gives one empty entry.
    const Case cases[] = {
        {"lion,tree", {"lion", "tree"}},
        {"lion, tree", {"lion", " tree"}},
        {"lion,tree\n", {"lion", "tree\n"}},
        {"lion,\ntree", {"lion", "\ntree"}},
        {"lion,,tree", {"lion", "", "tree"}},
        {",lion", {"", "lion"}},
        {"lion,", {"lion", ""}},
        {"lion", {"lion"}},
        {"", {""}},
        {"k0t,$$0,@", {"k0t", "$$0", "@"}},
    };
    for (const auto& c : cases) EXPECT_EQ(DataManager::parseQuestionList(c.text), c.entries) << '"' << c.text << '"';
}

using QuestionListResource = ProgressFixture;

TEST_F(QuestionListResource, ReadsTheFileWholeAndRefusesMissingOrNonAsciiText) {
    // The literal is split after \xe9 because the next b would be read as another hex digit.
    installLists({{"q_eng", "lion, tree\n"}, {"q_french", "b\xe9" "b\xe9"}, {"q_german", std::nullopt}});
    EXPECT_EQ(readQuestionListResource("q_eng"), "lion, tree\n");
    EXPECT_EQ(readQuestionListResource("q_french"), std::nullopt);
    EXPECT_EQ(readQuestionListResource("q_german"), std::nullopt);
}
