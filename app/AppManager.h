#pragma once
#include "platform/ui/AlertView.h"

#include <memory>
#include <string>

// Small user-interface helpers of the shell: the waiting alert with its spinner, a titled alert
// and the status bar's network activity indicator. One instance per process.
class AppManager {
public:
    // The one instance, made on first use; the constructor is private, so every AppManager is
    // this one.
    static AppManager& AppManagerSharedInstance();
    // Forgets the instance and any alert it holds (tests that build a fresh world).
    static void resetSharedInstanceForTesting();

    // "Please Wait..." with a spinning indicator and no button: only Hide_Waiting_Alert ends it.
    // An alert already held is hidden first, so only one is ever up.
    void Show_Waiting_Alert();
    // Dismisses the held alert as if its button 0 were chosen and forgets it.
    void Hide_Waiting_Alert();
    void Show_Network_Indicator();
    void Hide_Network_Indicator();
    // Hides a held alert, then shows and holds one with the title, the message and "OK".
    void Show_Alert_With_Title_message(const std::string& title, const std::string& message);

    // YES the first time it is asked in an installation (and records the answer), NO afterwards.
    bool IsAppRunningFirstTime();
    void SetAppNotRunningFirstTime();

    // The alert shown at present, if any.
    const std::shared_ptr<platform::AlertView>& WaitingAlert() const { return WaitingAlert_; }

    // Where the spinner's centre lies from the waiting alert's top left corner.
    static constexpr double kSpinnerOffsetX = 135;
    static constexpr double kSpinnerOffsetY = 75;

private:
    AppManager() = default;

    std::shared_ptr<platform::AlertView> WaitingAlert_;
};
