/*
 * Indexes a resource folder once, at construction, and answers look-ups from that index. Each file
 * is filed by its bare name, either in the global table or in the table of its localization, and
 * Info.json is then read through the same look-up. Files added to the folder later are not seen by
 * an existing bundle.
 */
#include "Bundle.h"

#include "Log.h"
#include "Preferences.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace fs = std::filesystem;

namespace {
std::shared_ptr<Bundle>& mainSlot() {
    static std::shared_ptr<Bundle> bundle;
    return bundle;
}

constexpr std::string_view kLprojSuffix = ".lproj";

// The localization a path belongs to: the nearest folder named `xx.lproj`, if any.
std::string localizationOf(const fs::path& relative) {
    // Parts run from the outermost folder inwards and later matches overwrite earlier ones, so
    // "en.lproj/x/de.lproj/a.png" gives "de".
    std::string found;
    for (const auto& part : relative.parent_path()) {
        const std::string name = part.string();
        // The strict size test leaves out a folder named just ".lproj", which would give an empty
        // code; "en.lproj" has 8 characters, 8 - 6 = 2, so "en" remains.
        if (name.size() > kLprojSuffix.size() && name.ends_with(kLprojSuffix))
            found = name.substr(0, name.size() - kLprojSuffix.size());
    }
    return found;
}
} // namespace

Bundle::Bundle(fs::path root) : root_(std::move(root)) {
    std::error_code ec;
    fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec), end;
    // An unreadable root leaves a usable bundle with empty tables, in which each look-up finds
    // nothing.
    if (ec) {
        log("Resource folder " + root_.string() + " cannot be read: " + ec.message());
        return;
    }
    // Sorted paths make the choice between two files of one name stable.
    std::vector<fs::path> files;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        // Every path found lies below root_: a lexical relative path needs no look-up of links.
        const std::string loc = localizationOf(path.lexically_relative(root_));
        auto& table = loc.empty() ? global_ : localized_[loc];
        // emplace keeps an existing entry, so the first path in sorted order wins: "a/logo.png"
        // hides "b/logo.png" within the same table.
        table.emplace(name, path);
    }
    // No localization is set yet during construction, so only an unlocalized Info.json can be
    // found.
    if (auto text = contentsOfResource("Info", "json")) {
        // With exceptions turned off, malformed text gives a discarded value, which fails the
        // object test below instead of throwing.
        auto info = nlohmann::json::parse(*text, nullptr, false);
        if (info.is_object()) {
            for (auto& [key, value] : info.items())
                info_[key] = value.is_string() ? value.get<std::string>() : value.dump();
        } else {
            log("Info.json is not a JSON object; using no Info values");
        }
    }
}

// Built on first use unless setMain() came earlier. The reference stays good only while that
// bundle is alive, so don't keep it across setMain().
Bundle& Bundle::main() {
    auto& slot = mainSlot();
    if (!slot) slot = std::make_shared<Bundle>(defaultResourceRoot());
    return *slot;
}

void Bundle::setMain(std::shared_ptr<Bundle> bundle) { mainSlot() = std::move(bundle); }

fs::path Bundle::defaultResourceRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TORVANTA_RESOURCES"); env && *env) return env;
#ifdef TORVANTA_RESOURCE_DIR
    return TORVANTA_RESOURCE_DIR;
#else
    return "resources";
#endif
}

// Names with a slash are refused because the tables are keyed by file name alone.
std::optional<fs::path> Bundle::pathForResource(const std::string& name, const std::string& type) const {
    const std::string file = type.empty() ? name : name + "." + type;
    if (file.empty() || file.find('/') != std::string::npos) return std::nullopt;
    // A miss in the current localization falls back to the global table, never to another
    // localization.
    if (!localization_.empty()) {
        if (auto loc = localized_.find(localization_); loc != localized_.end()) {
            if (auto it = loc->second.find(file); it != loc->second.end()) return it->second;
        }
    }
    if (auto it = global_.find(file); it != global_.end()) return it->second;
    return std::nullopt;
}

std::optional<std::string> Bundle::contentsOfResource(const std::string& name, const std::string& type) const {
    auto path = pathForResource(name, type);
    if (!path) return std::nullopt;
    return readWholeFile(*path);
}

// Codes come out in the map's sorted order, and only for localizations that hold at least one
// file.
std::vector<std::string> Bundle::localizations() const {
    std::vector<std::string> out;
    for (const auto& [code, files] : localized_) out.push_back(code);
    return out;
}

std::string Bundle::infoValue(const std::string& key) const {
    auto it = info_.find(key);
    return it == info_.end() ? std::string() : it->second;
}

} // namespace platform
