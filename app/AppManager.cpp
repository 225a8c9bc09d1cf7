/*
 * Keeps at most one alert on behalf of its callers, switches the network indicator and records
 * whether the installation has run before. The waiting alert and the titled alert share one
 * member, so showing either first dismisses whichever is held.
 */
#include "app/AppManager.h"

#include "platform/foundation/Preferences.h"
#include "platform/ui/Application.h"

#include <mutex>

namespace {

// Guards only the making and dropping of the instance; calls on the instance itself are not
// locked.
std::mutex instanceLock;

std::unique_ptr<AppManager>& instanceSlot() {
    static std::unique_ptr<AppManager> instance;
    return instance;
}

constexpr const char* kFirstTimeKey = "IsAppRunningFirstTime";

} // namespace

// The reference stays valid until resetSharedInstanceForTesting, so it should not be kept across a
// reset.
AppManager& AppManager::AppManagerSharedInstance() {
    std::lock_guard lock(instanceLock);
    auto& slot = instanceSlot();
    // Plain new, because std::make_unique cannot reach the private constructor.
    if (!slot) slot.reset(new AppManager());
    return *slot;
}

void AppManager::resetSharedInstanceForTesting() {
    std::lock_guard lock(instanceLock);
    instanceSlot().reset();
}

void AppManager::Show_Waiting_Alert() {
    if (WaitingAlert_) Hide_Waiting_Alert();
    WaitingAlert_ = std::make_shared<platform::AlertView>("Please Wait...", "", nullptr, "");
    auto spinner = std::make_shared<platform::ActivityIndicator>();
    spinner->setIdentifier("waitingSpinner");
    // Placed before the alert is shown, while its size is still zero: the offsets are from its
    // top left corner, which puts the spinner in the middle of the alert's width.
    const auto frame = WaitingAlert_->frame();
    // With a zero frame this gives x = 0 / 2 + 135 = 135 and y = 0 + 75 = 75.
    spinner->setCenter({frame.width / 2 + kSpinnerOffsetX, frame.height + kSpinnerOffsetY});
    spinner->startAnimating();
    WaitingAlert_->addSubview(std::move(spinner));
    WaitingAlert_->show();
}

void AppManager::Hide_Waiting_Alert() {
    if (!WaitingAlert_) return;
    // Forgotten first: the dismissal must not find it still held.
    const auto alert = std::move(WaitingAlert_);
    WaitingAlert_.reset();
    alert->dismissWithClickedButtonIndex(0, true);
}

void AppManager::Show_Network_Indicator() { platform::Application::shared().setNetworkActivityIndicatorVisible(true); }

void AppManager::Hide_Network_Indicator() { platform::Application::shared().setNetworkActivityIndicatorVisible(false); }

void AppManager::Show_Alert_With_Title_message(const std::string& title, const std::string& message) {
    Hide_Waiting_Alert();
    // Held in the same member as the waiting alert, so a later Hide_Waiting_Alert dismisses this
    // one too.
    WaitingAlert_ = std::make_shared<platform::AlertView>(title, message, nullptr, "OK");
    WaitingAlert_->show();
}

// Asking changes the answer: the first call writes the key and returns true, and the next returns
// false. A caller that needs the result twice must keep it.
bool AppManager::IsAppRunningFirstTime() {
    if (platform::Preferences::standard().hasObject(kFirstTimeKey)) return false;
    SetAppNotRunningFirstTime();
    return true;
}

void AppManager::SetAppNotRunningFirstTime() {
    auto& prefs = platform::Preferences::standard();
    // The value is not read back by IsAppRunningFirstTime, which tests only whether the key
    // exists.
    prefs.setString(kFirstTimeKey, "NO");
    prefs.synchronize();
}
