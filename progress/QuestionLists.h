#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The nine answer lists the store keeps: the second puzzle set first, then English and the
// seven languages, in the order they are seeded and restored.
struct QuestionListSource {
    std::string_view resource; // answer-list file of type "txt" among the resources
    std::string_view key;      // preference key the list is stored under
    bool played;               // one of the eight index-aligned lists the puzzle screen plays
};

inline constexpr std::array<QuestionListSource, 9> kQuestionListSources{{
    {"q_qmt", "allquestionsarray_qmt", false},
    {"q_eng", "allquestionsarray_qmo", true},
    {"q_french", "allquestions_french", true},
    {"q_spanish", "allquestions_spanish", true},
    {"q_portugese", "allquestions_portugese", true},
    {"q_german", "allquestions_german", true},
    {"q_dutch", "allquestions_dutch", true},
    {"q_italian", "allquestions_italian", true},
    {"q_russian", "allquestions_russian", true},
}};

// The remaining count a fresh installation starts with; every list must cover it.
inline constexpr int kSeededQuestionCount = 125;

// One answer-list file as read from the resources: nothing when it is missing or is not 7-bit
// ASCII text.
using QuestionListText = std::optional<std::string>;

// Checks the nine files (in the order of kQuestionListSources) before they seed a fresh
// installation. Returns a message naming the first broken file, or nothing when all are sound:
// every file present and ASCII, at least kSeededQuestionCount entries each, no entry empty or
// holding a blank or a control character, and the eight played lists of one length so that
// entry i is the same puzzle in every language.
std::optional<std::string> checkQuestionLists(const std::array<QuestionListText, 9>& texts);

// Reads one answer-list file from the main bundle.
QuestionListText readQuestionListResource(std::string_view resource);
