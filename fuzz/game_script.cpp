// Script commands sent to the real game: each line of the input is one command, run on a game
// freshly launched for the input. Commands that would write files are kept from writing.
#include "LaunchedGame.h"

#include "platform/host/ScriptRunner.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::LaunchedGame game;
    platform::ScriptRunner runner(game.world().automation());
    std::istringstream input(fuzzing::asText(data, size));
    int commands = 0;
    for (std::string line; std::getline(input, line) && ++commands <= 48;) {
        const auto start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 10, "screenshot") == 0) continue;
        if (start != std::string::npos && line.compare(start, 4, "dump") == 0) line = "dump -";
        (void)runner.execute(line);
    }
    return 0;
}
