#pragma once
#include "app/AppDelegate.h"
#include "tests/app/LaunchSupport.h"

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace webtest {

// A launched game in a fresh world whose settings are the shipped ones with `settings` on top;
// the web manager, the interface helpers and the mail handler start afresh too.
class LaunchedGame {
public:
    // `beforeLaunch` sees the world before the game starts (to set preferences, say).
    explicit LaunchedGame(nlohmann::json settings = nlohmann::json::object(),
                          const std::function<void(testsupport::TestWorld&)>& beforeLaunch = {});
    testsupport::TestWorld& world() { return game_.world; }
    AppDelegate& app() { return *app_; }
    // Lets time pass until `done` holds; false if it never did (a guard against hanging).
    bool waitFor(const std::function<bool()>& done);
    std::string frontAlertTitle();
    std::size_t alertCount();

private:
    launchtest::GameWorld game_;
    std::shared_ptr<AppDelegate> app_;
};

// Settings that deliver a device token and send it to `baseURL`.
nlohmann::json pushingTo(const std::string& baseURL);

} // namespace webtest
