// The alphabet file of the device language, which gives the filler letters of the keys: the
// game is launched with the input in its place and a level is played.
#include "LaunchedGame.h"

namespace {

constexpr const char* kAlphabet = "lists/a_eng.txt";

const launchtest::ResourceMirror& resources() {
    static const launchtest::ResourceMirror mirror({{kAlphabet, std::string()}});
    return mirror;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::writeFile(resources().root() / kAlphabet, fuzzing::asText(data, size));
    fuzzing::LaunchedGame game({}, &resources());
    game.playAround();
    game.solveLevel();
    return 0;
}
