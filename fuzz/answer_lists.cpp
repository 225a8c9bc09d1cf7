// The answer-list files: split at every comma, and checked all nine together before they seed
// a fresh installation. Bytes up to a NUL byte make one file, so one input can hold all nine;
// the input is also tried as each file in turn beside the shipped ones.
#include "FuzzInput.h"

#include "progress/DataManager.h"
#include "progress/QuestionLists.h"
#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Texts = std::array<QuestionListText, 9>;

const Texts& shippedLists() {
    static const Texts texts = [] {
        platform::Bundle::setMain(std::make_shared<platform::Bundle>(platform::Bundle::defaultResourceRoot()));
        Texts read;
        for (std::size_t i = 0; i < read.size(); ++i) read[i] = readQuestionListResource(kQuestionListSources[i].resource);
        return read;
    }();
    return texts;
}

void require(bool holds) {
    if (!holds) std::abort();
}

// What an accepted set promises the progress store: lists long enough, the played ones aligned,
// no empty entry.
void checkAccepted(const Texts& texts) {
    if (checkQuestionLists(texts)) return;
    std::optional<std::size_t> played;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        require(texts[i].has_value());
        const auto entries = DataManager::parseQuestionList(*texts[i]);
        require(entries.size() >= static_cast<std::size_t>(kSeededQuestionCount));
        require(std::none_of(entries.begin(), entries.end(), [](const std::string& e) { return e.empty(); }));
        if (!kQuestionListSources[i].played) continue;
        if (played) require(entries.size() == *played);
        played = entries.size();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzzing::asText(data, size);

    // Splitting keeps every byte: the entries joined with commas give the text back.
    const auto entries = DataManager::parseQuestionList(input);
    std::string joined;
    for (std::size_t i = 0; i < entries.size(); ++i) joined += (i ? "," : "") + entries[i];
    require(joined == input);
    require(entries.size() == static_cast<std::size_t>(std::count(input.begin(), input.end(), ',')) + 1);

    Texts own;
    std::size_t start = 0;
    for (auto& text : own) {
        if (start > input.size()) break;
        const auto end = std::min(input.find('\0', start), input.size());
        text = input.substr(start, end - start);
        start = end + 1;
    }
    checkAccepted(own);

    for (std::size_t i = 0; i < own.size(); ++i) {
        Texts mixed = shippedLists();
        mixed[i] = input;
        checkAccepted(mixed);
    }
    return 0;
}
