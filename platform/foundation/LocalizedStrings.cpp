/*
 * Translates a key through a table read on demand from the main bundle and kept in one
 * process-wide cache. Each lookup first compares the cached folder and localization with the
 * bundle's, and reloads on a difference. A table that is absent or damaged leaves an empty map in
 * the cache, so lookups then return their keys without reading the file again.
 */
#include "LocalizedStrings.h"

#include "Bundle.h"
#include "Log.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace platform {

namespace {
// One table, for the bundle folder and localization it was read for.
struct Cache {
    std::filesystem::path root;
    std::string localization;
    // Unset means nothing was loaded yet; an empty map means loading was tried and gave no
    // entries.
    std::optional<std::map<std::string, std::string>> table;
};
Cache& cache() {
    static Cache c;
    return c;
}
} // namespace

std::map<std::string, std::string> parseStringsTable(const std::string& text) {
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) throw std::runtime_error("the table is not valid JSON");
    if (!value.is_object()) throw std::runtime_error("the table is not a JSON object");
    std::map<std::string, std::string> table;
    for (auto& [key, item] : value.items()) {
        if (!item.is_string()) throw std::runtime_error("the entry \"" + key + "\" is not a text");
        table.emplace(key, item.get<std::string>());
    }
    return table;
}

std::string localizedString(const std::string& key) {
    auto& c = cache();
    const Bundle& bundle = Bundle::main();
    if (!c.table || c.localization != bundle.localization() || c.root != bundle.root()) {
        c.root = bundle.root();
        c.localization = bundle.localization();
        // Set before reading, so the lookup below has a map on every path. If parsing throws, the
        // assignment never happens and this empty map stays.
        c.table.emplace();
        if (!c.localization.empty()) {
            if (auto text = bundle.contentsOfResource("Localizable", "json")) {
                try {
                    c.table = parseStringsTable(*text);
                } catch (const std::exception& e) {
                    // Logged once: the failure is cached like a table until the next reset.
                    const auto path = bundle.pathForResource("Localizable", "json");
                    log("The localization table " + (path ? path->string() : c.localization) + " is damaged (" +
                        e.what() + "); English texts are shown");
                }
            }
        }
    }
    auto it = c.table->find(key);
    // An entry with an empty translation counts as untranslated and gives the key.
    return it == c.table->end() || it->second.empty() ? key : it->second;
}

void resetLocalizedStrings() { cache() = Cache{}; }

} // namespace platform
