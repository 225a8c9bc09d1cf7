#pragma once
#include "tests/support/TestWorld.h"

#include "puzzle/mainscreen_qmo.h"
#include "puzzle/questions.h"

#include <memory>
#include <string>
#include <vector>

// A headless world with the puzzle screen on a navigation stack, over a progress store that
// holds the given answer lists. The root screen stands in for the home screen: whenever it is
// about to appear while `firstscreen_qmo` is set it opens a new puzzle screen, as the game does.
struct PuzzleWorldOptions {
    platform::DeviceKind device = platform::DeviceKind::Phone;
    std::string language = "en";
    int level = 1;
    int coins = 200;
    std::vector<std::string> english;       // the English list; also every other language's
    std::vector<std::string> deviceList;    // the device language's list, when it differs
    int remaining = -1;                     // -1: the English list's length
    std::vector<std::uint32_t> systemRandom = {0};
};

// Options for a world over the given English list on `device`, with the system random source
// counting 0, 1, 2 ... 39 and round again.
PuzzleWorldOptions words(std::vector<std::string> english, platform::DeviceKind device = platform::DeviceKind::Phone);

class PuzzleWorld {
public:
    explicit PuzzleWorld(PuzzleWorldOptions options);
    ~PuzzleWorld();

    testsupport::TestWorld& world() { return *world_; }
    platform::Preferences& prefs() { return world_->prefs(); }
    platform::NavigationController& nav();
    // The screen on top of the stack, as the puzzle screen (null when another is on top).
    mainscreen_qmo* puzzle();
    questions* levelComplete();

    // The letter keys in key order (tags 17 to 23, then 26 to 33).
    std::vector<std::shared_ptr<platform::Button>> keys();
    // Taps the keys still on the keyboard that spell `word`, letter by letter.
    void type(const std::string& word);
    std::shared_ptr<platform::View> slot(int i);
    // The key titles in key order.
    std::vector<std::string> keyTitles();
    int coins() { return prefs().integerForKey("totalcoins"); }
    // The open alert as "title / message", buttons in order; empty when none is open.
    std::vector<std::string> alertText();
    std::vector<std::string> list(const std::string& key) { return prefs().stringArrayForKey(key); }

private:
    std::unique_ptr<testsupport::TestWorld> world_;
};
