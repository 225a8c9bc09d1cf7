/*
 * Merges two JSON files into one object of settings, the shipped file first and the override on
 * top. Load problems are collected as text instead of thrown, and whatever was read stays usable.
 * The typed getters return the caller's fallback when a key is absent or holds another type.
 */
#include "Settings.h"

#include "Preferences.h"

namespace platform {

namespace {
std::shared_ptr<Settings>& sharedSlot() {
    static std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    return settings;
}
} // namespace

Settings::Settings(const std::filesystem::path& shipped, const std::filesystem::path& override) {
    if (auto text = readWholeFile(shipped)) {
        auto value = nlohmann::json::parse(*text, nullptr, false);
        // Invalid JSON parses to a discarded value, which is no object either, so this one test
        // covers both cases.
        if (value.is_object()) values_ = std::move(value);
        else loadError_ = "The shipped settings file " + shipped.string() + " is damaged (not a JSON object).";
    } else {
        loadError_ = "The shipped settings file " + shipped.string() + " cannot be read.";
    }
    std::error_code ec;
    // A missing override is normal and is not reported.
    if (override.empty() || !std::filesystem::exists(override, ec)) return;
    // The override replaces whole top-level keys; a damaged one changes nothing.
    auto text = readWholeFile(override);
    auto value = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (value.is_object()) {
        // Nested objects are not merged: {"a":{"x":1,"y":2}} overridden by {"a":{"x":3}} loses y.
        for (auto& [key, item] : value.items()) values_[key] = item;
        return;
    }
    if (!loadError_.empty()) loadError_ += " ";
    loadError_ += "The settings file " + override.string() + " is damaged (" +
                  (text ? "not a JSON object" : "it cannot be read") + "); it is ignored.";
}

Settings& Settings::shared() { return *sharedSlot(); }
void Settings::setShared(std::shared_ptr<Settings> settings) {
    sharedSlot() = settings ? std::move(settings) : std::make_shared<Settings>();
}

std::string Settings::string(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Settings::integer(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    // Fractions are cut toward zero, so 2.9 gives 2; the string "5" gives the fallback.
    return it != values_.end() && it->is_number() ? static_cast<int>(it->get<double>()) : fallback;
}

const nlohmann::json& Settings::value(const std::string& key) const {
    // Static, so the reference returned for an absent key stays valid after the call.
    static const nlohmann::json null;
    auto it = values_.find(key);
    return it == values_.end() ? null : *it;
}

} // namespace platform
