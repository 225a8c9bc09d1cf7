#pragma once
#include <span>
#include <string>

// Answer lists and alphabets are ASCII: a letter outside ASCII is written as a symbol (or a
// doubled symbol). These are the symbols and the letters they stand for, first match wins.
struct PlaceholderLetter {
    const char* symbol;
    const char* letter; // UTF-8
    bool cyrillic;
};

std::span<const PlaceholderLetter> placeholderLetters();

// The letter shown for one character of an answer (or a key title): the first row whose symbol
// equals it, else the text upper-cased. "*" and "+" stand for Ö and Ü, except in Russian,
// where they are Ч and Ю.
std::string displayLetter(const std::string& symbol, const std::string& languageCode);

// The solved word as the level-complete screen shows it: each character's display letter,
// with one space between letters ("caf$" gives "C A F É").
std::string solvedWordText(const std::string& entry, const std::string& languageCode);
