#pragma once
#include "platform/foundation/Clock.h"
#include "platform/foundation/Preferences.h"
#include "platform/host/Automation.h"
#include "platform/host/Host.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

struct WorldOptions {
    platform::DeviceKind device = platform::DeviceKind::Tall;   // Phone 320x480, Tall 320x568, Tablet 768x1024
    std::vector<std::string> languages = {"en"};
    nlohmann::json settings = nlohmann::json::object();         // overrides of resources/settings.json
    std::filesystem::path dataDir;                               // empty: a fresh temporary folder
};

// One fresh world per test: a manual clock, a preferences file in the data directory, the
// shipped resources, the languages and the device, an application not yet launched.
class TestWorld {
public:
    explicit TestWorld(WorldOptions options = {});
    ~TestWorld();                                   // tears everything down (singletons reset)
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    platform::ManualClock& clock();
    platform::Preferences& prefs();
    const std::filesystem::path& dataDir() const;
    platform::Window& window();                     // the key window (after launch())
    void launch(std::shared_ptr<platform::ApplicationDelegate> delegate);  // Application::launch as a turn
    void wait(platform::Millis ms);                 // lets time pass: animations, delayed calls, replies
    void tap(const std::string& idOrTag);           // as the script's `tap`; throws std::runtime_error
    void tapAt(platform::Point p);
    void alert(int button);                         // as the script's `alert N`
    platform::AlertView* frontAlert();
    nlohmann::json dump();                          // as the script's `dump`
    std::vector<std::string> logLines() const;      // platform::log lines since the world began
    // The script actions beyond these (life cycle, URLs).
    platform::Automation& automation() { return automation_; }
    // Registers a hook run by the destructor (a game singleton's reset for tests).
    static void addResetHook(std::function<void()> hook);

private:
    std::shared_ptr<platform::ManualClock> clock_;
    std::shared_ptr<platform::Preferences> prefs_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::shared_ptr<std::vector<std::string>> log_;
    platform::Automation automation_;
};

} // namespace testsupport
