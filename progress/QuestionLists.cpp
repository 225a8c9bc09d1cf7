/*
 * Reads the bundled answer files and decides whether they are fit to seed the player's progress.
 * Reading turns a missing or non-ASCII file into an empty optional, and the check then goes
 * through the texts in table order and stops at the first fault with a message. It splits them
 * with DataManager's own parser, so the entries checked are the ones that seeding would store.
 */
#include "progress/QuestionLists.h"

#include "progress/DataManager.h"
#include "platform/foundation/Bundle.h"

#include <algorithm>

namespace {

std::string fileName(const QuestionListSource& source) { return std::string(source.resource) + ".txt"; }

bool isAsciiText(const std::string& text) {
    // The cast matters where char is signed: byte 0xC3 would be negative and pass the comparison.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An entry the puzzle screen can use as an answer: printable ASCII without blanks.
bool isUsableEntry(const std::string& entry) {
    // A final line break in a file ends up in its last entry and fails here.
    return !entry.empty() && std::all_of(entry.begin(), entry.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

} // namespace

QuestionListText readQuestionListResource(std::string_view resource) {
    auto text = platform::Bundle::main().contentsOfResource(std::string(resource), "txt");
    if (!text || !isAsciiText(*text)) return std::nullopt;
    return text;
}

std::optional<std::string> checkQuestionLists(const std::array<QuestionListText, 9>& texts) {
    std::optional<std::size_t> playedLength;
    std::string playedLengthFile;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& source = kQuestionListSources[i];
        const std::string name = fileName(source);
        if (!texts[i]) return "the answer list " + name + " is missing or is not ASCII text";
        const auto entries = DataManager::parseQuestionList(*texts[i]);
        if (entries.size() < static_cast<std::size_t>(kSeededQuestionCount))
            return "the answer list " + name + " holds " + std::to_string(entries.size()) + " entries, fewer than " +
                   std::to_string(kSeededQuestionCount);
        // Positions are reported from 1, so a bad entry at index 4 is named entry 5.
        const auto bad = std::find_if_not(entries.begin(), entries.end(), isUsableEntry);
        if (bad != entries.end())
            return "entry " + std::to_string(bad - entries.begin() + 1) + " of the answer list " + name +
                   " is empty or holds a blank or a line break";
        if (!source.played) continue;
        // The first played list sets the length for the rest: after one of 130 entries, a list of
        // 129 is refused.
        if (!playedLength) {
            playedLength = entries.size();
            playedLengthFile = name;
        } else if (entries.size() != *playedLength) {
            return "the answer list " + name + " holds " + std::to_string(entries.size()) + " entries but " +
                   playedLengthFile + " holds " + std::to_string(*playedLength) + ", so the languages do not line up";
        }
    }
    return std::nullopt;
}
