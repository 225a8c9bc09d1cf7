// An interface file: built for each of the game's screens that loads one; when the puzzle
// screen's file builds, the game is launched with it in place and a level is played. A file the
// loader refuses must be refused with an error that names it, never anything worse.
#include "LaunchedGame.h"

#include "home/ViewController.h"
#include "platform/headless/NullCanvas.h"
#include "platform/ui/InterfaceLoader.h"
#include "puzzle/mainscreen_qmo.h"
#include "puzzle/questions.h"
#include "store/inappclasses.h"

#include <stdexcept>

namespace {

constexpr const char* kPuzzleFile = "interfaces/mainscreen_qmo.json";

const launchtest::ResourceMirror& resources() {
    static const launchtest::ResourceMirror mirror({{kPuzzleFile, std::string()}});
    return mirror;
}

// Builds `text` for `owner`; false when the loader refused it as it should.
bool builds(const std::string& text, platform::ViewController& owner) {
    try {
        const auto view = platform::buildInterface(text, owner, "fuzzed.json");
        platform::NullCanvas canvas;
        view->drawTree(canvas, platform::Affine{}, 1.0F, 0);
        (void)view->hitTest({10, 10});
        return true;
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind("fuzzed.json: ", 0) != 0) throw;
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzzing::asText(data, size);
    bool puzzleBuilds = false;
    {
        const launchtest::GameWorld world;
        builds(text, *std::make_shared<ViewController>());
        builds(text, *std::make_shared<questions>());
        builds(text, *std::make_shared<inappclasses>());
        puzzleBuilds = builds(text, *std::make_shared<mainscreen_qmo>());
    }
    if (!puzzleBuilds) return 0;

    fuzzing::writeFile(resources().root() / kPuzzleFile, text);
    try {
        fuzzing::LaunchedGame game({}, &resources());
        game.playAround();
        game.solveLevel();
    } catch (const std::runtime_error& e) {
        // The screen's own file may lack what the screen needs; the loader says so by name.
        if (std::string(e.what()).rfind("mainscreen_qmo.json: ", 0) != 0) throw;
    }
    return 0;
}
