#pragma once
#include "progress/DataManager.h"

#include <span>
#include <string>

// One language the puzzle is played in: where its answers and its key letters come from.
struct SupportedLanguage {
    const char* code;
    DataManager::List& (DataManager::*list)();
    const char* listKey;
    const char* questionFile;
    const char* alphabetFile;
    int alphabetSize;
};

// The eight languages, English first.
std::span<const SupportedLanguage> supportedLanguages();

// The row for a preferred-language code: the exact code, else its primary language in any
// letter case ("pt-BR", "FR", "de_AT"), else English, so every screen has answers and letters.
const SupportedLanguage& supportedLanguageFor(const std::string& code);

// The row for the device's first preferred language, read afresh.
const SupportedLanguage& deviceLanguage();
