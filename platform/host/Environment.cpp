#include "Environment.h"

#include "LoggingUrlOpener.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/PushRegistration.h"

#include <algorithm>

namespace platform {

std::shared_ptr<Settings> installSettings(const std::filesystem::path& dataDir) {
    auto settings = std::make_shared<Settings>(Bundle::main().root() / "settings.json", dataDir / "settings.json");
    // A load error is only logged; the settings object is installed and returned all the same.
    if (!settings->loadError().empty()) log("settings: " + settings->loadError());
    Settings::setShared(settings);
    return settings;
}

std::shared_ptr<Preferences> installPreferences(const std::filesystem::path& file) {
    auto prefs = std::make_shared<Preferences>(file);
    Preferences::setStandard(prefs);
    // Saves whichever preferences are standard when the turn ends.
    RunLoop::main().addTurnEndObserver([] { Preferences::standard().saveIfChanged(); });
    return prefs;
}

std::string localizationFor(const std::vector<std::string>& languages, const std::vector<std::string>& available) {
    if (languages.empty()) return "";
    // Only the first language counts: for "de" then "fr" with only "fr" available, the result is
    // empty, not "fr".
    const std::string& first = languages.front();
    const std::string primary = first.substr(0, first.find_first_of("-_"));
    return std::find(available.begin(), available.end(), primary) != available.end() ? primary : "";
}

void applyLanguages(const std::vector<std::string>& languages) {
    setPreferredLanguages(languages);
    Bundle& bundle = Bundle::main();
    bundle.setLocalization(localizationFor(languages, bundle.localizations()));
    // Comes after the localization is set, so strings looked up again are taken from the new one.
    resetLocalizedStrings();
}

void applyDevice(DeviceKind device) {
    // Phone and Tall share the phone idiom and differ only in their bounds.
    Device::setIdiom(device == DeviceKind::Tablet ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone);
    Screen::setMainBounds(pointBounds(device));
}

void installStandIns(const Settings& settings, const std::filesystem::path& dataDir, UrlOpening opener) {
    Application& app = Application::shared();
    app.setPushRegistrar(PushRegistration::fromSettings(settings, dataDir));
    // With no opener of its own the application uses the desktop's.
    if (opener == UrlOpening::LogOnly) app.setUrlOpener(std::make_shared<LoggingUrlOpener>());
}

} // namespace platform
