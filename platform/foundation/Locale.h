#pragma once
#include <string>
#include <vector>

namespace platform {

// The user's preferred languages, most preferred first, as codes like "fr" or "pt-BR".
std::vector<std::string> preferredLanguages();
void setPreferredLanguages(std::vector<std::string> languages);
// From --lang, else LANGUAGE, LC_ALL, LC_MESSAGES, LANG ("fr_FR.UTF-8:de" gives fr-FR, de).
std::vector<std::string> languagesFromEnvironment();
std::vector<std::string> parseLanguageList(const std::string& text);

} // namespace platform
