/*
 * Turns colon-separated language lists into codes such as "fr-FR" and decides which list is in
 * force. A list stored by setPreferredLanguages wins; while that list is empty, each query reads
 * the environment afresh and falls back to "en".
 */
#include "Locale.h"

#include <cstdlib>
#include <string_view>
#include <string_view>

namespace platform {

namespace {
std::vector<std::string>& preferred() {
    static std::vector<std::string> languages;
    return languages;
}

// "fr_FR.UTF-8@euro" -> "fr-FR"; "C" and "POSIX" name no language.
std::string normalize(std::string_view entry) {
    entry = entry.substr(0, entry.find_first_of(".@"));
    if (entry == "C" || entry == "POSIX") return {};
    std::string out;
    for (char ch : entry) out.push_back(ch == '_' ? '-' : ch);
    return out;
}
} // namespace

std::vector<std::string> parseLanguageList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The `<=` admits one last pass at the end of the text, whose empty entry is dropped.
    // "de::C:fr_FR" gives de, fr-FR.
    while (start <= text.size()) {
        std::size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        std::string entry = normalize(std::string_view(text).substr(start, end - start));
        if (!entry.empty()) out.push_back(entry);
        start = end + 1;
    }
    return out;
}

std::vector<std::string> languagesFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        auto list = parseLanguageList(value);
        // A variable that names no language doesn't end the search: LC_ALL=C with LANG=de_DE.UTF-8
        // still gives de-DE.
        if (!list.empty()) return list;
    }
    return {"en"};
}

std::vector<std::string> preferredLanguages() {
    if (preferred().empty()) return languagesFromEnvironment();
    return preferred();
}

void setPreferredLanguages(std::vector<std::string> languages) { preferred() = std::move(languages); }

} // namespace platform
