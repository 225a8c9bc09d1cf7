#pragma once
#include <filesystem>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The application's resources: every file below the resource folder, found by name and type.
// Files inside a folder named `xx.lproj` belong to localization `xx` and win over unlocalized
// ones of the same name while `xx` is the bundle's localization.
class Bundle {
public:
    explicit Bundle(std::filesystem::path root);

    static Bundle& main();
    static void setMain(std::shared_ptr<Bundle> bundle);
    // The folder the shipped resources live in: $TORVANTA_RESOURCES, else the build's folder.
    static std::filesystem::path defaultResourceRoot();

    const std::filesystem::path& root() const { return root_; }
    // `name` may already carry its extension (type empty), like "top-bar.png".
    std::optional<std::filesystem::path> pathForResource(const std::string& name,
                                                         const std::string& type = "") const;
    std::optional<std::string> contentsOfResource(const std::string& name,
                                                  const std::string& type) const;

    void setLocalization(const std::string& code) { localization_ = code; }
    const std::string& localization() const { return localization_; }
    std::vector<std::string> localizations() const;

    // Info values: "CFBundleName" ("Torvanta"), "CFBundleShortVersionString", ... from Info.json.
    std::string infoValue(const std::string& key) const;

private:
    std::filesystem::path root_;
    std::string localization_;
    std::map<std::string, std::filesystem::path> global_;
    std::map<std::string, std::map<std::string, std::filesystem::path>> localized_;
    std::map<std::string, std::string> info_;
};

} // namespace platform
