/*
 * Starts the game on a test world and plays it through text commands. The reset hooks are
 * registered before the world is built, and the resources and random sources are in place before
 * the launch, so the launch already runs on them. Both playAround and solveLevel go through
 * perform: the first is a fixed round of taps, the second a scripted player that works from the
 * saved preferences.
 */
#include "LaunchedGame.h"

#include "tests/crash/ScriptedPlay.h"

#include "app/AppManager.h"
#include "app/WebManager.h"
#include "puzzle/SupportedLanguages.h"
#include "store/InAppPurchaseManager.h"

#include <sstream>
#include <stdexcept>

namespace fuzzing {

namespace {

void registerGameResets() {
    // The initializer of the static runs once per process, so launching many games does not add
    // the hooks again.
    static const bool registered = [] {
        launchtest::registerResets();
        testsupport::TestWorld::addResetHook([] {
            InAppPurchaseManager::resetSharedInstanceForTesting();
            AppManager::resetSharedInstanceForTesting();
            WebManager::resetSharedInstanceForTesting();
        });
        return true;
    }();
    (void)registered;
}

testsupport::WorldOptions withGameResets(testsupport::WorldOptions options) {
    // Called from the constructor's initializer list, because a hook added in the constructor's
    // body would come after the world was built.
    registerGameResets();
    return options;
}

} // namespace

LaunchedGame::LaunchedGame(testsupport::WorldOptions options, const launchtest::ResourceMirror* resources)
    : game_(withGameResets(std::move(options))) {
    if (resources) resources->install();
    useRepeatableRandom();
    app_ = launchtest::launchGame(world());
}

LaunchedGame::~LaunchedGame() {
    // The longest motion of the game (the solved word's wobble) takes four seconds.
    constexpr platform::Millis kSettle = 60'000;
    // Waits while the world and the delegate are both still alive, since members are destroyed
    // only after this body ends.
    world().wait(kSettle);
}

std::string LaunchedGame::perform(const std::string& command) {
    std::istringstream words(command);
    std::string verb, argument;
    words >> verb >> argument;
    try {
        if (verb == "tap") world().tap(argument);
        else if (verb == "wait") world().wait(std::stoll(argument));
        else if (verb == "alert") world().alert(std::stoi(argument));
        else if (verb == "dump") return world().dump().dump();
        else throw std::logic_error("the fuzz player has no command " + verb);
    } catch (const platform::AutomationError& e) {
        return std::string("error: ") + e.what();
    }
    return "ok";
}

void LaunchedGame::playAround() {
    // The answer is dropped, so a tap that is refused does not stop the round.
    auto send = [this](const std::string& command) { perform(command); };
    send("tap playButton_qmo");
    send("wait 1000");
    for (int tag = 17; tag <= 33; ++tag) {
        if (!scriptedplay::isKeyTag(tag)) continue;
        send("tap " + std::to_string(tag));
        send("wait 200");
    }
    send("wait 1500");
    for (const char* hint : {"revealletterbtn", "removesomeletterbtn", "revealletterbtn"}) {
        send(std::string("tap ") + hint);
        send("alert 0");
    }
    send("tap takehint");
    send("tap shuffleButton");
    send("alert 0");
    send("tap pic1");
    send("wait 500");
    send("tap pic1");
    send("wait 500");
    send("tap leftbarbutton");
    send("wait 1000");
    send("tap playButton_qmo");
    send("wait 1000");
}

bool LaunchedGame::solveLevel() {
    scriptedplay::Player player([this](const std::string& command) { return perform(command); },
                                world().dataDir() / "preferences.json", deviceLanguage().listKey);
    return player.solveLevel();
}

} // namespace fuzzing
