/*
 * Declares the delegate that the platform calls at launch, on changes of state and for
 * notifications, and that shares ownership of the window and the home-screen controllers. Launch
 * fills the three pointers in order: first the window, then, in Load_HomeScreen, the home
 * controller and the navigation controller around it. Until then they are null.
 */
#pragma once
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>

// A forward declaration is enough here, as only shared pointers to it are held; the source file
// includes the full type to create one.
class ViewController;

// The application delegate: the launch sequence, the life-cycle hooks, the push-notification
// callbacks and the URL hand-offs.
class AppDelegate : public platform::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    bool application_didFinishLaunchingWithOptions(platform::Application& application,
                                                   const nlohmann::json& launchOptions) override;
    void applicationWillResignActive(platform::Application& application) override;
    void applicationDidEnterBackground(platform::Application& application) override;
    void applicationWillEnterForeground(platform::Application& application) override;
    void applicationDidBecomeActive(platform::Application& application) override;
    void applicationWillTerminate(platform::Application& application) override;
    void application_didRegisterForRemoteNotificationsWithDeviceToken(platform::Application& application,
                                                                      const std::vector<std::uint8_t>& deviceToken) override;
    void application_didFailToRegisterForRemoteNotificationsWithError(platform::Application& application,
                                                                      const std::string& error) override;
    void application_didReceiveRemoteNotification(platform::Application& application,
                                                  const nlohmann::json& userInfo) override;
    bool application_openURL_sourceApplication_annotation(platform::Application& application, const std::string& url,
                                                         const std::string& sourceApplication,
                                                         const nlohmann::json& annotation) override;
    bool application_handleOpenURL(platform::Application& application, const std::string& url) override;

    // Clears the icon badge and asks for badge, sound and alert notifications; it may be called
    // repeatedly.
    void RegisterPushNotification();
    // Needs a window set beforehand. Calling it again builds new controllers and replaces the old
    // ones as the window's root.
    void Load_HomeScreen();

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    void setWindow(std::shared_ptr<platform::Window> window) { window_ = std::move(window); }
    const std::shared_ptr<ViewController>& viewController() const { return viewController_; }
    // Only stores the pointer: what the window shows changes through its root controller, not
    // through this setter.
    void setViewController(std::shared_ptr<ViewController> controller) { viewController_ = std::move(controller); }
    const std::shared_ptr<platform::NavigationController>& navController() const { return navController_; }
    void setNavController(std::shared_ptr<platform::NavigationController> controller) {
        navController_ = std::move(controller);
    }

private:
    // Shows why the game cannot start on a broken installation; nothing is saved.
    void showBrokenInstallation(const std::string& reason);

    // Null until launch sets it, so code that may run earlier must test window() first.
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<ViewController> viewController_;
    // Built around viewController_, so replacing one without the other leaves the two members
    // describing different screens.
    std::shared_ptr<platform::NavigationController> navController_;
};
