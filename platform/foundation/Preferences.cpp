#include "Preferences.h"

#include "Log.h"

#include <cerrno>
#include <cstdio>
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

bool writeFileAtomically(const fs::path& path, const std::string& text) {
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

namespace {

std::optional<nlohmann::json> parseObject(const std::string& text) {
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

std::shared_ptr<Preferences>& standardSlot() {
    static std::shared_ptr<Preferences> prefs = std::make_shared<Preferences>();
    return prefs;
}

fs::path backupOf(const fs::path& file) { return file.string() + ".bak"; }

} // namespace

Preferences::Preferences() = default;

Preferences::Preferences(fs::path file) : file_(std::move(file)) {
    // A temporary file left by a crash mid-save is never read: the rename had not happened.
    std::error_code ec;
    fs::remove(file_.string() + ".tmp", ec);
    if (!fs::exists(file_, ec)) {
        // A crash between moving the good file aside and renaming the new one leaves only the copy.
        if (auto text = readWholeFile(backupOf(file_)); text && parseObject(*text)) {
            values_ = *parseObject(*text);
            dirty_ = true;
        }
        return;
    }
    auto text = readWholeFile(file_);
    if (text) {
        if (auto parsed = parseObject(*text)) {
            values_ = std::move(*parsed);
            return;
        }
    }
    const fs::path damaged = file_.string() + ".damaged";
    fs::rename(file_, damaged, ec);
    std::string kept = "the game starts afresh";
    if (auto backup = readWholeFile(backupOf(file_))) {
        if (auto parsed = parseObject(*backup)) {
            values_ = std::move(*parsed);
            kept = "the last good copy was restored";
            dirty_ = true;
        }
    }
    loadError_ = "The saved progress in " + file_.string() + " could not be read; it was kept as " +
                 damaged.string() + " and " + kept + ".";
    log(loadError_);
}

Preferences& Preferences::standard() { return *standardSlot(); }

void Preferences::setStandard(std::shared_ptr<Preferences> prefs) {
    standardSlot() = prefs ? std::move(prefs) : std::make_shared<Preferences>();
}

int Preferences::integerForKey(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (it->is_number_integer()) return static_cast<int>(it->get<long long>());
    if (it->is_number()) return static_cast<int>(it->get<double>());
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    if (it->is_string()) return std::atoi(it->get_ref<const std::string&>().c_str());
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
        return s == "YES" || s == "yes" || s == "true" || std::atoi(s.c_str()) != 0;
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
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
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

bool Preferences::synchronize() {
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    // Keep the last good file as the backup before it is replaced.
    if (fs::exists(file_, ec)) fs::copy_file(file_, backupOf(file_), fs::copy_options::overwrite_existing, ec);
    if (!writeFileAtomically(file_, values_.dump(1))) {
        log("Could not save the preferences to " + file_.string() + ": " + std::strerror(errno));
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace platform
