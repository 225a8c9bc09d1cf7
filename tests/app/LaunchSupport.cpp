/*
 * Sets up a world for launching the game and reads back what the launch put on screen. Building a
 * GameWorld registers the reset hook and drops the shared DataManager before the world itself is
 * constructed; launchGame then runs a new delegate in that world, and homeScreen and screens
 * inspect the delegate it returns. ResourceMirror works beside this: its constructor lays out the
 * folder, and install() must be called before the main bundle points to it.
 */
#include "LaunchSupport.h"

#include "progress/DataManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/services/Analytics.h"
#include "platform/services/InstallTracking.h"
#include "platform/services/RatingPrompt.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace launchtest {

void registerResets() {
    // The static's initialiser runs on the first call only, so many worlds still add a single
    // hook.
    static const bool registered = [] {
        testsupport::TestWorld::addResetHook([] {
            DataManager::resetSharedInstanceForTesting();
            platform::Analytics::setShared(nullptr);
            platform::InstallTracking::setShared(nullptr);
            platform::RatingPrompt::setShared(nullptr);
        });
        return true;
    }();
    (void)registered;
}

namespace {
testsupport::WorldOptions withResets(testsupport::WorldOptions options) {
    registerResets();
    // Stale singletons of an earlier world would leak into this one.
    DataManager::resetSharedInstanceForTesting();
    return options;
}
} // namespace

GameWorld::GameWorld(testsupport::WorldOptions options) : world(withResets(std::move(options))) {}

std::shared_ptr<AppDelegate> launchGame(testsupport::TestWorld& world) {
    auto app = std::make_shared<AppDelegate>();
    world.launch(app);
    return app;
}

ViewController& homeScreen(const AppDelegate& app) {
    if (!app.viewController()) throw std::runtime_error("the game has no home screen");
    return *app.viewController();
}

std::vector<std::string> screens(const AppDelegate& app) {
    std::vector<std::string> names;
    if (app.navController())
        for (const auto& screen : app.navController()->viewControllers()) names.push_back(screen->className());
    return names;
}

testsupport::WorldOptions onDataDir(const fs::path& dataDir) {
    testsupport::WorldOptions options;
    options.dataDir = dataDir;
    return options;
}

ResourceMirror::ResourceMirror(const std::map<std::string, std::optional<std::string>>& replaced)
    : root_(testsupport::makeTempDir("torvanta-resources")) {
    const fs::path shipped = platform::Bundle::defaultResourceRoot();
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        if (entry.is_directory()) continue;
        const auto relative = fs::relative(entry.path(), shipped);
        // A nullopt entry is skipped here and again below, so it ends up absent. Leaving out
        // replaced paths also keeps the later write from following a link into the shipped file.
        if (replaced.count(relative.string())) continue;
        fs::create_directories((root_ / relative).parent_path());
        fs::create_symlink(entry.path(), root_ / relative);
    }
    for (const auto& [relative, text] : replaced) {
        if (!text) continue;
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << *text;
    }
}

ResourceMirror::~ResourceMirror() {
    // The error_code overload keeps a failed removal from throwing out of the destructor. Links
    // are removed, not their targets.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void ResourceMirror::install() const {
    platform::Bundle::setMain(std::make_shared<platform::Bundle>(root_));
}

} // namespace launchtest
