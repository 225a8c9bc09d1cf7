/*
 * Builds the launched game that the web tests share and the small helpers that watch it. Settings
 * become world options, the world is made from them, `beforeLaunch` may change it, and only then
 * does the game start.
 */
#include "WebWorld.h"

#include "app/AppManager.h"
#include "app/WebManager.h"
#include "platform/services/MailComposer.h"

namespace webtest {

namespace {

testsupport::WorldOptions withSettings(nlohmann::json settings) {
    // A function-local static runs its initialiser once, so later games do not add the hook again.
    // This function supplies the options for the world, so the hook is in place before the first
    // one is built here.
    static const bool registered = [] {
        testsupport::TestWorld::addResetHook([] {
            WebManager::resetSharedInstanceForTesting();
            AppManager::resetSharedInstanceForTesting();
            platform::MailHandler::setShared(nullptr);
        });
        return true;
    }();
    (void)registered;
    testsupport::WorldOptions options;
    options.settings = std::move(settings);
    return options;
}

} // namespace

LaunchedGame::LaunchedGame(nlohmann::json settings, const std::function<void(testsupport::TestWorld&)>& beforeLaunch)
    : game_(withSettings(std::move(settings))) {
    // Calling an empty std::function would throw, and the default argument is empty.
    if (beforeLaunch) beforeLaunch(game_.world);
    app_ = launchtest::launchGame(game_.world);
}

bool LaunchedGame::waitFor(const std::function<bool()>& done) {
    for (int step = 0; step < 500; ++step) {
        if (done()) return true;
        world().wait(20);
    }
    // Asks once more, so that a change during the last of the 500 steps still counts.
    return done();
}

std::string LaunchedGame::frontAlertTitle() {
    const auto* alert = world().frontAlert();
    return alert ? alert->title() : "";
}

std::size_t LaunchedGame::alertCount() { return world().window().alerts().size(); }

nlohmann::json pushingTo(const std::string& baseURL) {
    return {{"pushRegistration", "token"}, {"deviceRegistrationBaseURL", baseURL}};
}

} // namespace webtest
