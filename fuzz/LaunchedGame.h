#pragma once
#include "FuzzInput.h"
#include "tests/app/LaunchSupport.h"

#include <memory>
#include <string>

namespace fuzzing {

// The game's own delegate launched on a world with every game singleton of an earlier world
// gone. A resource mirror given is installed as the main bundle before the launch.
class LaunchedGame {
public:
    explicit LaunchedGame(testsupport::WorldOptions options = {}, const launchtest::ResourceMirror* resources = nullptr);
    // Lets the game's time run on until every animation and delayed call has ended, as it would
    // in the running game, before the world is torn down.
    ~LaunchedGame();
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    testsupport::TestWorld& world() { return game_.world; }
    // One of the commands `tap ID`, `wait MS`, `alert N` and `dump -`, answered as the script
    // answers it. Only a command the game cannot carry out is an error answer: anything else
    // the game throws goes on to the fuzzer as a finding.
    std::string perform(const std::string& command);
    // What a player does with a level: opens the puzzle, taps every key, tries the small hint
    // buttons and the hint panel, answers alerts, goes home and comes back.
    void playAround();
    // Solves the current puzzle from the saved progress and goes on to the next; false when
    // there is none to solve.
    bool solveLevel();

private:
    launchtest::GameWorld game_;
    std::shared_ptr<AppDelegate> app_;
};

} // namespace fuzzing
