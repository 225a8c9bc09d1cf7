/*
 * Brings the game up and answers the platform's life-cycle and push callbacks. Launch connects the
 * services, builds the window and home screen, then sets the first-run flags in the preferences; a
 * seeding error reported by the progress store ends it early with an alert. Registering for
 * notifications leads, through the token callback, to WebManager, which posts the token and on
 * success writes the preference that stops later posts.
 */
#include "app/AppDelegate.h"

#include "app/WebManager.h"
#include "home/ViewController.h"
#include "progress/DataManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/Settings.h"
#include "platform/services/Analytics.h"
#include "platform/services/InstallTracking.h"
#include "platform/services/RatingPrompt.h"

namespace {

// WebManager writes its sent mark to this same store, which is how the token callback below comes
// to see it.
platform::Preferences& prefs() { return platform::Preferences::standard(); }

// Service keys are secrets: a missing one is reported by name only.
std::string requiredSetting(const char* key) {
    auto value = platform::Settings::shared().string(key);
    // The empty string is still returned, so a missing setting is logged here but does not by
    // itself stop the launch.
    if (value.empty()) platform::log(std::string("settings: ") + key + " is not set");
    return value;
}

void configureRatingPrompt() {
    platform::RatingPromptRules rules;
    rules.daysUntilPrompt = 0;
    rules.usesUntilPrompt = 4;
    rules.significantEventsUntilPrompt = 3;
    // One day: 24 * 60 * 60 = 86400 seconds.
    rules.secondsBeforeReminding = 86400;
    platform::RatingPromptTexts texts{
        "Rate Torvanta",
        "Like Torvanta ? Please Rate us and get 100 Free Coins. It will take less than a minute. Thank you very "
        "much for your support.",
        "No Thankx",
        "Rate Torvanta",
        "Remind Me Later",
    };
    platform::RatingPrompt::shared().configure(rules, std::move(texts), requiredSetting("ratingReviewURL"));
}

} // namespace

// Returns true on both paths. On a broken installation it returns before appinit_qmt is written
// and before the rating prompt is configured or told of the launch.
bool AppDelegate::application_didFinishLaunchingWithOptions(platform::Application& application, const nlohmann::json&) {
    platform::InstallTracking::shared().connect(requiredSetting("installTrackingApplicationId"),
                                                requiredSetting("installTrackingSecretKey"));
    platform::Analytics::shared().startSession(requiredSetting("analyticsApplicationKey"));
    RegisterPushNotification();
    application.setApplicationIconBadgeNumber(0);

    // The window has to be set before Load_HomeScreen, which dereferences window_ to give it a
    // root controller.
    setWindow(std::make_shared<platform::Window>(platform::Screen::mainBounds()));
    Load_HomeScreen();
    // Loads the home screen and gives it its first appearance, which reads the progress store
    // and so creates it: a fresh installation seeds before any first-run flag is set.
    window_->makeKeyAndVisible();

    // Once a launch has set this flag the block is skipped, so the seeding error is looked at only
    // until one launch has got past it.
    if (!prefs().boolForKey("firstRun_qmt")) {
        const auto& store = DataManager::DataManagerSharedInstance();
        if (!store.seedError().empty()) {
            // Setting the flags now would make the next launch restore lists that were never seeded.
            showBrokenInstallation(store.seedError());
            return true;
        }
        prefs().setBool("firstRun_qmt", true);
        prefs().setBool("firstscreen_qmt", true);
    }
    // A fresh installation gets here only after the seeding check above has passed. The separate
    // key lets an installation that already holds firstRun_qmt still receive its qmo flags.
    if (!prefs().boolForKey("firstRun_qmo")) {
        prefs().setBool("firstRun_qmo", true);
        prefs().setBool("firstscreen_qmo", true);
    }
    prefs().setBool("appinit_qmt", true);

    // Configured before appLaunched, so that the rules and texts are in place when the launch is
    // reported.
    configureRatingPrompt();
    platform::RatingPrompt::shared().appLaunched(true);
    return true;
}

// The reason is set in the middle of a sentence and followed by a full stop, so it should be a
// phrase without one of its own.
void AppDelegate::showBrokenInstallation(const std::string& reason) {
    // No button: playing on would reach the missing puzzles.
    auto alert = std::make_shared<platform::AlertView>(
        "Torvanta Cannot Start",
        "This copy of the game is damaged: " + reason + ". Please reinstall Torvanta. Nothing has been saved.",
        nullptr, "");
    alert->show();
}

// Runs at launch and again at each return to the foreground, so a token that the service has not
// yet accepted gets another chance to be sent.
void AppDelegate::RegisterPushNotification() {
    platform::log("Registering for remote notifications");
    auto& application = platform::Application::shared();
    application.setApplicationIconBadgeNumber(0);
    application.registerForRemoteNotificationTypes(platform::NotificationBadge | platform::NotificationSound |
                                                   platform::NotificationAlert);
}

// Each step reads the member set by the one before: the home controller goes into the navigation
// controller, which becomes the window's root.
void AppDelegate::Load_HomeScreen() {
    setViewController(std::make_shared<ViewController>("ViewController"));
    setNavController(std::make_shared<platform::NavigationController>(viewController_));
    window_->setRootViewController(navController_);
}

void AppDelegate::applicationWillResignActive(platform::Application&) {}

void AppDelegate::applicationDidEnterBackground(platform::Application&) {
    // The firstRun flags stay true, so launch does not set the firstscreen flags again: they are
    // true from the first launch until the app first goes to the background.
    prefs().setBool("firstscreen_qmt", false);
    prefs().setBool("firstscreen_qmo", false);
}

void AppDelegate::applicationWillEnterForeground(platform::Application&) {
    RegisterPushNotification();
    platform::RatingPrompt::shared().appEnteredForeground(true);
}

// The social-network hand-offs of activation, termination and opened URLs come with the
// social-network wrapper.
void AppDelegate::applicationDidBecomeActive(platform::Application&) {}
void AppDelegate::applicationWillTerminate(platform::Application&) {}

// No URL is taken: both hand-offs answer false without looking at their arguments.
bool AppDelegate::application_openURL_sourceApplication_annotation(platform::Application&, const std::string&,
                                                                   const std::string&, const nlohmann::json&) {
    return false;
}

bool AppDelegate::application_handleOpenURL(platform::Application&, const std::string&) { return false; }

void AppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(platform::Application& application,
                                                                               const std::vector<std::uint8_t>& deviceToken) {
    application.setApplicationIconBadgeNumber(0);
    // Only the key's presence counts, not its value. WebManager writes it after a success status,
    // so a failed registration leaves it absent and the next delivered token is sent.
    if (prefs().hasObject("IsDeviceTokenSent")) return;
    WebManager::WebManagerSharedInstance().SendDeviceToken(deviceTokenText(deviceTokenDescription(deviceToken)));
}

void AppDelegate::application_didFailToRegisterForRemoteNotificationsWithError(platform::Application& application,
                                                                               const std::string&) {
    application.setApplicationIconBadgeNumber(0);
}

void AppDelegate::application_didReceiveRemoteNotification(platform::Application& application, const nlohmann::json&) {
    application.setApplicationIconBadgeNumber(0);
}
