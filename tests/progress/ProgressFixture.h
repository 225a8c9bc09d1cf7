#pragma once
#include "progress/DataManager.h"
#include "progress/QuestionLists.h"

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

// A fresh world for the store: in-memory preferences and a resource folder holding the nine
// answer-list files (or the ones a test replaces), and no shared store yet.
class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Entries "<resource>-1" ... "<resource>-count" joined by single commas.
    static std::string listText(std::string_view resource, int count = kSeededQuestionCount);
    static DataManager::List listEntries(std::string_view resource, int count = kSeededQuestionCount);
    // Writes the answer-list files (the sound set, with `replaced` texts in place of some;
    // a replacement of nullopt leaves that file out) and makes the folder the main bundle.
    void installLists(const std::map<std::string, std::optional<std::string>>& replaced = {});

    std::filesystem::path resources_;
};
