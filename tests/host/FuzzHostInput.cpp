// libFuzzer target for the program's outside input: the first line is split on spaces into a
// command line for the parser; every further line is a script command run against a launched
// demo world. Neither may crash, whatever the bytes.
#include "tests/e2e_platform/DemoApp.h"
#include "tests/support/TestWorld.h"

#include "platform/host/Host.h"
#include "platform/host/ScriptRunner.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<testsupport::TestWorld> world = [] {
        auto w = std::make_unique<testsupport::TestWorld>();
        w->launch(std::make_shared<demo::DemoDelegate>());
        return w;
    }();
    static platform::Automation automation;
    static platform::ScriptRunner runner(automation);

    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    std::getline(input, line);
    std::vector<std::string> args;
    std::istringstream words(line);
    for (std::string word; words >> word;) args.push_back(word);
    std::string error;
    (void)platform::parseCommandLine(args, error);

    int commands = 0;
    while (std::getline(input, line) && ++commands <= 16) {
        // Commands that write files are kept from writing them.
        const auto start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 10, "screenshot") == 0) continue;
        if (start != std::string::npos && line.compare(start, 4, "dump") == 0) line = "dump -";
        (void)runner.execute(line);
    }
    return 0;
}
