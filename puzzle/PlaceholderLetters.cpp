/*
 * Turns the ASCII symbols of answers and key titles into the letters a player reads.
 * solvedWordText splits an entry and passes each character through displayLetter, which scans one
 * fixed table from the top. The language code changes the result for two symbols only, "*" and
 * "+".
 */
#include "PlaceholderLetters.h"

#include "Utf8.h"

#include <array>
#include <cstring>

namespace {

// Row order matters where a symbol occurs twice: "*" and "+" have their Latin row first, so a
// plain scan finds Ö and Ü.
const std::array<PlaceholderLetter, 34> kRows{{
    {"@", "È", false},  {"$", "É", false},  {"$$", "Ã", false}, {"%%", "Á", false}, {"&&", "Ç", false},
    {"**", "É", false}, {"++", "Ó", false}, {"%", "Ä", false},  {"&", "ß", false},  {"*", "Ö", false},
    {"+", "Ü", false},  {"0", "Л", true},   {"1", "Б", true},   {"2", "Г", true},   {"3", "Д", true},
    {"4", "Ё", true},   {"5", "Ж", true},   {"6", "З", true},   {"7", "И", true},   {"8", "Й", true},
    {"9", "К", true},   {"#", "П", true},   {"^", "У", true},   {"(", "Ф", true},   {")", "Ц", true},
    {"*", "Ч", true},   {"<", "Ш", true},   {">", "Щ", true},   {"?", "Ъ", true},   {"_", "Ы", true},
    {"-", "Ь", true},   {"!", "Э", true},   {"+", "Ю", true},   {"=", "Я", true},
}};

// In Russian the Latin rows that share a symbol with a Cyrillic row give way to it.
bool sharesSymbolWithCyrillic(const PlaceholderLetter& row) {
    if (row.cyrillic) return false;
    for (const auto& other : kRows)
        if (other.cyrillic && std::strcmp(other.symbol, row.symbol) == 0) return true;
    return false;
}

} // namespace

std::span<const PlaceholderLetter> placeholderLetters() { return kRows; }

std::string displayLetter(const std::string& symbol, const std::string& languageCode) {
    const bool russian = languageCode == "ru";
    for (const auto& row : kRows) {
        if (symbol != row.symbol) continue;
        // In Russian "*" passes over the Ö row and goes on to Ч; "$" has no Cyrillic row and still
        // gives É.
        if (russian && sharesSymbolWithCyrillic(row)) continue;
        return row.letter;
    }
    std::string upper = symbol;
    // Only a to z change, so the bytes of a multi-byte character stay intact.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string solvedWordText(const std::string& entry, const std::string& languageCode) {
    std::string text;
    for (const auto& character : utf8Characters(entry)) {
        if (!text.empty()) text += ' ';
        text += displayLetter(character, languageCode);
    }
    return text;
}
