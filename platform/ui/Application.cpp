/*
 * Holds the shared application object and passes its lifecycle events to the delegate, each inside
 * a run-loop turn of its own. Most events set the state before the delegate hears of them, so the
 * delegate sees the new state. Opening a URL goes to an installed opener if there is one, and
 * otherwise to the desktop's program. Device idiom and screen bounds are separate globals that
 * resetting the application leaves alone.
 */
#include "Application.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

extern char** environ;

namespace platform {

namespace {

std::unique_ptr<Application>& sharedSlot() {
    static std::unique_ptr<Application> app = std::make_unique<Application>();
    return app;
}

UserInterfaceIdiom deviceIdiom = UserInterfaceIdiom::Phone;
Rect mainScreenBounds{0, 0, 320, 568};

// Only a URL with a scheme is handed over, so it can never pass for an option of the opener.
bool looksLikeUrl(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// The desktop's own opener, run directly (no shell sees the URL).
class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override {
        if (!looksLikeUrl(url)) {
            log("openURL: refused \"" + url + "\"");
            return false;
        }
        // Writable copies, because argv takes non-const char pointers. They need to last only
        // until the spawn call returns.
        std::string program = "xdg-open";
        std::string argument = url;
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        // Searches PATH for the program and returns an error number instead of setting errno.
        // Success means the opener was started, not that it managed to open the URL.
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
            log("openURL: cannot run xdg-open");
            return false;
        }
        // Reaped in the background so no finished opener lingers.
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
        return true;
    }
};

} // namespace

Application& Application::shared() { return *sharedSlot(); }

// Destroys the old object, so a reference taken from shared() earlier must not be used afterwards.
void Application::reset() { sharedSlot() = std::make_unique<Application>(); }

void Application::registerForRemoteNotificationTypes(int mask) {
    if (const auto registrar = push_) registrar->registerForRemoteNotifications(*this, mask);
}

bool Application::openURL(const std::string& url) {
    if (const auto opener = opener_) return opener->open(url);
    static DesktopUrlOpener desktop;
    return desktop.open(url);
}

// Two turns: the delegate finishes launching while the state is Inactive, and only then does
// becomeActive switch it and make its own call.
void Application::launch(const nlohmann::json& options) {
    state_ = State::Inactive;
    RunLoop::main().performTurn([&] {
        if (const auto d = delegate_) d->application_didFinishLaunchingWithOptions(*this, options);
    });
    becomeActive();
}

void Application::resignActive() {
    RunLoop::main().performTurn([&] {
        state_ = State::Inactive;
        // Iterates over a copy, so an observer may change the registered list while it runs.
        // Observers are called before the delegate.
        const auto observers = resignObservers_;
        for (const auto& observer : observers) observer();
        if (const auto d = delegate_) d->applicationWillResignActive(*this);
    });
}

void Application::enterBackground() {
    RunLoop::main().performTurn([&] {
        state_ = State::Background;
        if (const auto d = delegate_) d->applicationDidEnterBackground(*this);
    });
}

void Application::enterForeground() {
    RunLoop::main().performTurn([&] {
        state_ = State::Inactive;
        if (const auto d = delegate_) d->applicationWillEnterForeground(*this);
    });
}

void Application::becomeActive() {
    RunLoop::main().performTurn([&] {
        state_ = State::Active;
        if (const auto d = delegate_) d->applicationDidBecomeActive(*this);
    });
}

void Application::terminate() {
    RunLoop::main().performTurn([&] {
        // Here the delegate comes first, so it still sees the state from before termination.
        if (const auto d = delegate_) d->applicationWillTerminate(*this);
        state_ = State::NotRunning;
    });
}

bool Application::handOpenURL(const std::string& url) {
    // Stays false when there is no delegate. The lambda writes it by reference, so the turn has to
    // run before performTurn returns.
    bool handled = false;
    RunLoop::main().performTurn([&] {
        if (const auto d = delegate_)
            handled = d->application_openURL_sourceApplication_annotation(*this, url, "", nlohmann::json::object());
    });
    return handled;
}

UserInterfaceIdiom Device::idiom() { return deviceIdiom; }
void Device::setIdiom(UserInterfaceIdiom idiom) { deviceIdiom = idiom; }

Rect Screen::mainBounds() { return mainScreenBounds; }
void Screen::setMainBounds(Rect bounds) { mainScreenBounds = bounds; }

// An unspecified idiom counts as a phone, so code that asks either question treats it as the small
// layout.
bool isPhone() {
    const UserInterfaceIdiom idiom = Device::idiom();
    return idiom == UserInterfaceIdiom::Phone || idiom == UserInterfaceIdiom::Unspecified;
}

bool isTablet() { return Device::idiom() == UserInterfaceIdiom::Pad; }

} // namespace platform
