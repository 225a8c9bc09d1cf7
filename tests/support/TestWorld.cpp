/*
 * Puts the platform's process-wide state into a known condition for one test and takes it down
 * again. The constructor installs a manual clock, a log sink, a data folder, settings,
 * preferences, languages and device, in that order, and the destructor replaces or resets them.
 * Because that state is shared, two worlds must not be alive at once. A test calls launch before
 * it uses the window; most actions are then passed to the automation object.
 */
#include "TestWorld.h"
#include "TempDir.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/host/Environment.h"
#include "platform/ui/Image.h"

#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// A static inside a function exists from its first use, so hooks can be added at any time, even
// during static initialisation. They stay registered for all later worlds.
std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

} // namespace

TestWorld::TestWorld(WorldOptions options) : log_(std::make_shared<std::vector<std::string>>()) {
    platform::RunLoop& loop = platform::RunLoop::main();
    loop.reset();
    clock_ = std::make_shared<platform::ManualClock>();
    loop.setClock(clock_);
    platform::Application::reset();
    // The sink holds its own share of the list, so a line logged late never reaches freed memory.
    platform::setLogSink([lines = log_](const std::string& line) { lines->push_back(line); });

    // Only a folder made here is removed at the end. One given by the caller survives, so a second
    // world can open the same data.
    ownsDataDir_ = options.dataDir.empty();
    dataDir_ = ownsDataDir_ ? makeTempDir("torvanta-world") : options.dataDir;
    fs::create_directories(dataDir_);
    platform::DataDirectory::setCurrent(dataDir_);

    platform::Bundle::setMain(std::make_shared<platform::Bundle>(platform::Bundle::defaultResourceRoot()));
    const auto settings = platform::installSettings(dataDir_);
    // The overrides go in before installStandIns receives the settings.
    for (const auto& [key, value] : options.settings.items()) settings->set(key, value);
    prefs_ = platform::installPreferences(dataDir_ / "preferences.json");
    platform::applyLanguages(options.languages);
    platform::applyDevice(options.device);
    platform::installStandIns(*settings, dataDir_, platform::UrlOpening::LogOnly);
}

TestWorld::~TestWorld() {
    // Hooks run first, while the application, settings and preferences they may touch are still
    // installed.
    for (const auto& hook : resetHooks()) hook();
    platform::Application::reset();
    platform::RunLoop::main().reset();
    platform::Preferences::setStandard(std::make_shared<platform::Preferences>());
    platform::Settings::setShared(std::make_shared<platform::Settings>());
    platform::Image::clearCache();
    platform::setPreferredLanguages({});
    platform::Bundle::main().setLocalization("");
    platform::resetLocalizedStrings();
    platform::setLogSink(nullptr);
    prefs_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

platform::ManualClock& TestWorld::clock() { return *clock_; }
platform::Preferences& TestWorld::prefs() { return *prefs_; }
const fs::path& TestWorld::dataDir() const { return dataDir_; }

platform::Window& TestWorld::window() {
    platform::Window* window = platform::Window::key();
    if (!window) throw std::runtime_error("there is no key window (was the world launched?)");
    return *window;
}

void TestWorld::launch(std::shared_ptr<platform::ApplicationDelegate> delegate) {
    platform::Application& app = platform::Application::shared();
    app.setDelegate(std::move(delegate));
    app.launch();
    platform::RunLoop::main().runDue();
}

void TestWorld::wait(platform::Millis ms) { automation_.wait(ms); }
void TestWorld::tap(const std::string& idOrTag) { automation_.tap(idOrTag); }
void TestWorld::tapAt(platform::Point p) { automation_.tapAt(p); }
void TestWorld::alert(int button) { automation_.alert(button); }

// Unlike window(), this gives null instead of throwing when there is no key window, so a test can
// use it to check that no alert is showing.
platform::AlertView* TestWorld::frontAlert() {
    platform::Window* window = platform::Window::key();
    return window ? window->frontmostAlert() : nullptr;
}

nlohmann::json TestWorld::dump() { return automation_.dump(); }

std::vector<std::string> TestWorld::logLines() const { return *log_; }

void TestWorld::addResetHook(std::function<void()> hook) { resetHooks().push_back(std::move(hook)); }

} // namespace testsupport
