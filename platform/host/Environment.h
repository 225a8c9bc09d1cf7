#pragma once
#include "Host.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/Settings.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The pieces of a world that the program and the test harness set up alike.

// The shipped settings with the data directory's overrides, made the shared settings.
std::shared_ptr<Settings> installSettings(const std::filesystem::path& dataDir);

// Preferences kept in `file`, made the standard ones and saved at the end of every turn that
// changed them.
std::shared_ptr<Preferences> installPreferences(const std::filesystem::path& file);

// The preferred languages, and the main bundle's localization from the first of them: its
// primary code ("pt" of "pt-BR") when the bundle has that localization, else none.
void applyLanguages(const std::vector<std::string>& languages);
std::string localizationFor(const std::vector<std::string>& languages, const std::vector<std::string>& available);

// The idiom and the screen bounds of the device the window stands for.
void applyDevice(DeviceKind device);

// The stand-ins that the application object reaches: push registration from the settings, and
// the URL opener: the desktop's, or one that only logs (headless runs and tests).
enum class UrlOpening { Desktop, LogOnly };
void installStandIns(const Settings& settings, const std::filesystem::path& dataDir, UrlOpening opener);

} // namespace platform
