// Saved progress as the game finds it at launch: the input is the preferences file of the data
// directory; the game starts on it and a level is played, solved and left.
#include "LaunchedGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = fuzzing::scratchFolder();
    fuzzing::emptyFolder(folder);
    fuzzing::writeFile(folder / "preferences.json", fuzzing::asText(data, size));
    testsupport::WorldOptions options;
    options.dataDir = folder;
    fuzzing::LaunchedGame game(options);
    game.solveLevel();
    game.playAround();
    return 0;
}
