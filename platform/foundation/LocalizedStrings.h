#pragma once
#include <map>
#include <string>

namespace platform {

// NSLocalizedString: the English text is the key; the table of the bundle's localization
// (`xx.lproj/Localizable.json`, a flat JSON object) gives the translation. A missing entry,
// or a missing table, gives the key itself.
std::string localizedString(const std::string& key);
// Drops the cached table (after the localization changed).
void resetLocalizedStrings();
// Parses one table; throws std::runtime_error on malformed input.
std::map<std::string, std::string> parseStringsTable(const std::string& text);

} // namespace platform
