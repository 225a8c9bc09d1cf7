#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// Values the game leaves to the implementation: the shipped `settings.json` among the
// resources, with any key overridden by `settings.json` in the data directory.
class Settings {
public:
    Settings() = default;
    Settings(const std::filesystem::path& shipped, const std::filesystem::path& override);

    static Settings& shared();
    static void setShared(std::shared_ptr<Settings> settings);

    std::string string(const std::string& key, const std::string& fallback = "") const;
    int integer(const std::string& key, int fallback = 0) const;
    const nlohmann::json& value(const std::string& key) const; // null when absent
    void set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }
    const std::string& loadError() const { return loadError_; }

private:
    nlohmann::json values_ = nlohmann::json::object();
    std::string loadError_;
};

} // namespace platform
