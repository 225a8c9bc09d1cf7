#include "Preferences.h"

#include "Log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

std::optional<std::string> readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

namespace {

void syncFolderOf(const fs::path& path) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Removes the half-written temporary file without losing the errno that explains the failure.
bool failWrite(const fs::path& temp, int fd) {
    const int saved = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    return false;
}

} // namespace

bool writeFileAtomically(const fs::path& path, const std::string& text) {
    const fs::path temp = path.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno != ENOENT) {
        // Whatever a crash left under that name (even a folder) is never part of the saved state.
        std::error_code ec;
        fs::remove_all(temp, ec);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) return false;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failWrite(temp, fd);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return failWrite(temp, fd);
    if (::close(fd) != 0) return failWrite(temp, -1);
    if (std::rename(temp.c_str(), path.c_str()) != 0) return failWrite(temp, -1);
    // Make the rename itself durable.
    syncFolderOf(path);
    return true;
}

namespace {

std::shared_ptr<Preferences>& standardSlot() {
    static std::shared_ptr<Preferences> prefs = std::make_shared<Preferences>();
    return prefs;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) { return file.string() + suffix; }
fs::path backupOf(const fs::path& file) { return withSuffix(file, ".bak"); }

struct Loaded {
    std::optional<nlohmann::json> values;
    std::string problem; // why the file is unusable, when it exists but `values` is empty
};

Loaded loadObject(const fs::path& file) {
    const auto text = readWholeFile(file);
    if (!text) return {std::nullopt, std::string("it cannot be read: ") + std::strerror(errno)};
    auto value = nlohmann::json::parse(*text, nullptr, false);
    if (value.is_discarded()) return {std::nullopt, "it is not valid JSON"};
    if (!value.is_object()) return {std::nullopt, "it does not hold a JSON object"};
    return {std::move(value), {}};
}

// Moves a damaged file out of the way under a name no earlier damaged file holds; never deletes.
std::optional<fs::path> setAside(const fs::path& file) {
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        const fs::path target = withSuffix(file, n == 0 ? ".damaged" : ".damaged." + std::to_string(n));
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        fs::rename(file, target, ec);
        if (!ec) return target;
        return std::nullopt;
    }
    return std::nullopt;
}

int clampToInt(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

} // namespace

Preferences::Preferences() = default;

Preferences::Preferences(fs::path file) : file_(std::move(file)) {
    std::error_code ec;
    const fs::path backup = backupOf(file_);
    // A temporary file left by a crash mid-save is never read: its rename had not happened, so the
    // main file still holds the last whole save. The next save overwrites it.
    if (!fs::exists(fs::symlink_status(file_, ec))) {
        // No main file but a good copy: a crash came after the main file was set aside as damaged
        // and before the restored copy was saved again. Anything else is a fresh start.
        if (fs::exists(backup, ec)) {
            if (auto copy = loadObject(backup); copy.values) {
                values_ = std::move(*copy.values);
                dirty_ = true;
            }
        }
        return;
    }
    Loaded main = loadObject(file_);
    if (main.values) {
        values_ = std::move(*main.values);
        return;
    }
    const auto aside = setAside(file_);
    std::string outcome = aside ? "it was kept as " + aside->string() : "it could not be moved aside";
    Loaded copy = fs::exists(backup, ec) ? loadObject(backup) : Loaded{std::nullopt, "there is none"};
    if (copy.values) {
        values_ = std::move(*copy.values);
        outcome += " and the last good copy " + backup.string() + " is used instead.";
    } else {
        if (fs::exists(backup, ec)) setAside(backup);
        outcome += "; no good copy was found, so the preferences start empty.";
    }
    // Saving at once puts a good main file back (when the damaged one could be moved aside).
    dirty_ = true;
    loadError_ = "The preferences file " + file_.string() + " is damaged (" + main.problem + "); " + outcome;
}

Preferences& Preferences::standard() { return *standardSlot(); }

void Preferences::setStandard(std::shared_ptr<Preferences> prefs) {
    standardSlot() = prefs ? std::move(prefs) : std::make_shared<Preferences>();
}

int Preferences::integerForKey(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (it->is_number_unsigned()) {
        const auto v = it->get<unsigned long long>();
        return v > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(v);
    }
    if (it->is_number_integer()) return clampToInt(it->get<long long>());
    if (it->is_number()) {
        const double v = it->get<double>();
        if (v != v) return 0;
        return v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int>(v);
    }
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    if (it->is_string()) return clampToInt(std::strtoll(it->get_ref<const std::string&>().c_str(), nullptr, 10));
    return 0;
}

void Preferences::setInteger(const std::string& key, int value) {
    values_[key] = value;
    changed();
}

bool Preferences::boolForKey(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        return s == "YES" || s == "yes" || s == "true" || std::strtoll(s.c_str(), nullptr, 10) != 0;
    }
    return false;
}

void Preferences::setBool(const std::string& key, bool value) {
    values_[key] = value;
    changed();
}

std::optional<std::string> Preferences::stringForKey(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    return std::nullopt;
}

void Preferences::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    changed();
}

std::vector<std::string> Preferences::stringArrayForKey(const std::string& key) const {
    std::vector<std::string> out;
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_array()) return out;
    for (const auto& item : *it) {
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

void Preferences::setStringArray(const std::string& key, const std::vector<std::string>& value) {
    values_[key] = value;
    changed();
}

bool Preferences::hasObject(const std::string& key) const { return values_.contains(key); }

void Preferences::removeObject(const std::string& key) {
    if (values_.erase(key) > 0) changed();
}

namespace {

// Keeps the current main file as the last good copy, if it is one. A hard link makes that
// instant and atomic; where links are not possible the text is copied.
void keepBackup(const fs::path& file) {
    if (!loadObject(file).values) return;
    const fs::path backup = backupOf(file);
    const fs::path link = withSuffix(file, ".bak.tmp");
    ::unlink(link.c_str());
    if (::link(file.c_str(), link.c_str()) == 0) {
        if (std::rename(link.c_str(), backup.c_str()) != 0) ::unlink(link.c_str());
        return;
    }
    if (auto text = readWholeFile(file)) writeFileAtomically(backup, *text);
}

} // namespace

bool Preferences::synchronize() {
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (fs::exists(file_, ec)) keepBackup(file_);
    // Texts that are not valid UTF-8 are saved with replacement characters rather than failing.
    const std::string text = values_.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!writeFileAtomically(file_, text)) {
        log("Could not save the preferences to " + file_.string() + ": " + std::strerror(errno));
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace platform
