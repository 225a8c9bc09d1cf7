#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// The user preferences: one JSON object in a file, key to value. Integers are numbers, flags
// true/false, texts strings, lists arrays of strings. An absent key reads 0, false or empty.
// Changes are saved atomically at the end of the turn that made them (RunLoop turn-end
// observer) or at once by synchronize(). The previous good file is kept as `<file>.bak`.
class Preferences {
public:
    // Loads `file`. A damaged file is reported through loadError() and set aside (renamed to
    // `<file>.damaged`); the last good copy (`.bak`) is used in its place if it parses.
    explicit Preferences(std::filesystem::path file);
    // In-memory only (tests): never written.
    Preferences();

    static Preferences& standard();
    static void setStandard(std::shared_ptr<Preferences> prefs);

    int integerForKey(const std::string& key) const;
    void setInteger(const std::string& key, int value);
    bool boolForKey(const std::string& key) const;
    void setBool(const std::string& key, bool value);
    std::optional<std::string> stringForKey(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);
    std::vector<std::string> stringArrayForKey(const std::string& key) const;
    void setStringArray(const std::string& key, const std::vector<std::string>& value);
    bool hasObject(const std::string& key) const;
    void removeObject(const std::string& key);

    // Saves now if anything changed. Returns false (and logs) when the write failed.
    bool synchronize();
    // Called at the end of every turn.
    void saveIfChanged() { if (dirty_) synchronize(); }
    bool dirty() const { return dirty_; }

    const nlohmann::json& values() const { return values_; }
    const std::string& loadError() const { return loadError_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void changed() { dirty_ = true; }

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;
    std::string loadError_;
};

// Writes `text` to `path` atomically: a temporary file beside it, flushed, then renamed.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& text);
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace platform
