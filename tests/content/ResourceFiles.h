#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {

// The shipped resource folder: $TORVANTA_RESOURCES, else the source tree's.
std::filesystem::path resources();
std::optional<std::string> readFile(const std::filesystem::path& path);
// A list or alphabet file split at every comma, nothing trimmed.
std::vector<std::string> entriesOf(const std::string& text);
// Reads resources()/lists/<name>.txt; fails the test when it is missing.
std::vector<std::string> listFile(const std::string& name);
nlohmann::json jsonFile(const std::filesystem::path& path);

struct Language {
    std::string code, answers, alphabet;
    std::size_t alphabetSize;
    friend void PrintTo(const Language& l, std::ostream* os) { *os << l.code; }
};
const std::vector<Language>& languages();

// The letter a key shows for a title; Russian keys read * and + as Ч and Ю.
std::string displayLetter(const std::string& title, bool russian);
// Placeholder symbols of one character that answers may use, and the doubled key-only codes.
bool isAnswerSymbol(char c);
bool isTwoSymbolCode(const std::string& s);

// A decoded image: its size and RGBA pixels; nothing when the file is missing or broken.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};
std::optional<Picture> decode(const std::filesystem::path& path);

} // namespace content
