/*
 * Holds one row per playable language and finds the row for a language code. The device's first
 * preferred language goes through supportedLanguageFor, which tries the exact code, then its
 * primary part, then falls back to the first row, so callers always get a row that lives as long
 * as the program.
 */
#include "SupportedLanguages.h"

#include "platform/foundation/Locale.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// English must stay first: supportedLanguageFor returns the front row when nothing matches.
const std::array<SupportedLanguage, 8> kLanguages{{
    {"en", &DataManager::allquestions_qmo, "allquestionsarray_qmo", "q_eng", "a_eng", 26},
    {"fr", &DataManager::allquestions_french, "allquestions_french", "q_french", "a_french", 28},
    {"es", &DataManager::allquestions_spanish, "allquestions_spanish", "q_spanish", "a_spanish", 26},
    {"pt", &DataManager::allquestions_portugese, "allquestions_portugese", "q_portugese", "a_portugese", 31},
    {"de", &DataManager::allquestions_german, "allquestions_german", "q_german", "a_german", 30},
    {"nl", &DataManager::allquestions_dutch, "allquestions_dutch", "q_dutch", "a_dutch", 26},
    {"it", &DataManager::allquestions_italian, "allquestions_italian", "q_italian", "a_italian", 26},
    {"ru", &DataManager::allquestions_russian, "allquestions_russian", "q_russian", "a_russian", 33},
}};

const SupportedLanguage* find(const std::string& code) {
    auto row = std::find_if(kLanguages.begin(), kLanguages.end(),
                            [&](const SupportedLanguage& l) { return code == l.code; });
    return row == kLanguages.end() ? nullptr : &*row;
}

} // namespace

std::span<const SupportedLanguage> supportedLanguages() { return kLanguages; }

const SupportedLanguage& supportedLanguageFor(const std::string& code) {
    if (auto row = find(code)) return *row;
    // Without a separator the whole code is kept, so "FR" becomes "fr"; "pt-BR" becomes "pt".
    std::string primary = code.substr(0, code.find_first_of("-_"));
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::transform(primary.begin(), primary.end(), primary.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (auto row = find(primary)) return *row;
    return kLanguages.front();
}

const SupportedLanguage& deviceLanguage() {
    const auto languages = platform::preferredLanguages();
    return supportedLanguageFor(languages.empty() ? std::string() : languages.front());
}
