#pragma once
#include "Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Application;

// UIApplicationDelegate. Every hook runs on the main thread as its own turn.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool application_didFinishLaunchingWithOptions(Application&, const nlohmann::json&) { return true; }
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
    virtual void application_didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::vector<std::uint8_t>&) {}
    virtual void application_didFailToRegisterForRemoteNotificationsWithError(Application&, const std::string&) {}
    virtual void application_didReceiveRemoteNotification(Application&, const nlohmann::json&) {}
    virtual bool application_openURL_sourceApplication_annotation(Application&, const std::string&, const std::string&,
                                                                 const nlohmann::json&) { return false; }
    virtual bool application_handleOpenURL(Application&, const std::string&) { return false; }
};

enum class UserInterfaceIdiom { Phone, Pad, Unspecified };

enum NotificationType : int { NotificationBadge = 1, NotificationSound = 2, NotificationAlert = 4 };

// Where remote-notification registration goes (the push stand-in).
class PushRegistrar {
public:
    virtual ~PushRegistrar() = default;
    virtual void registerForRemoteNotifications(Application& app, int typeMask) = 0;
};

// Opens a URL with the desktop's opener (no shell); tests install a recorder.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const std::string& url) = 0;
};

// The application object.
class Application {
public:
    static Application& shared();
    // A fresh application (tests).
    static void reset();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    ApplicationDelegate* delegate() const { return delegate_.get(); }
    const std::shared_ptr<ApplicationDelegate>& sharedDelegate() const { return delegate_; }

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int n) { badge_ = n; }
    bool isNetworkActivityIndicatorVisible() const { return networkIndicator_; }
    void setNetworkActivityIndicatorVisible(bool v) { networkIndicator_ = v; }

    void registerForRemoteNotificationTypes(int mask);
    void setPushRegistrar(std::shared_ptr<PushRegistrar> r) { push_ = std::move(r); }
    bool openURL(const std::string& url);
    void setUrlOpener(std::shared_ptr<UrlOpener> o) { opener_ = std::move(o); }

    Window* keyWindow() const { return Window::key(); }

    // The life-cycle events, each dispatched to the delegate as a turn.
    void launch(const nlohmann::json& options = nlohmann::json::object());
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void terminate();
    bool handOpenURL(const std::string& url);
    enum class State { NotRunning, Active, Inactive, Background };
    State state() const { return state_; }

    // Registered observers of life-cycle notifications (stand-ins such as the rating prompt).
    void onWillResignActive(std::function<void()> fn) { resignObservers_.push_back(std::move(fn)); }

private:
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::shared_ptr<PushRegistrar> push_;
    std::shared_ptr<UrlOpener> opener_;
    std::vector<std::function<void()>> resignObservers_;
    int badge_ = 0;
    bool networkIndicator_ = false;
    State state_ = State::NotRunning;
};

// The device the window stands for (`--device`).
class Device {
public:
    static UserInterfaceIdiom idiom();
    static void setIdiom(UserInterfaceIdiom idiom);
};

class Screen {
public:
    static Rect mainBounds();
    static void setMainBounds(Rect bounds);
};

bool isPhone();  // the phone idiom, or no idiom
bool isTablet(); // the pad idiom

} // namespace platform
