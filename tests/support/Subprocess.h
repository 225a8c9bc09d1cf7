#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int exitStatus = -1;     // the exit code, or 128 + signal when killed by one
    std::string out, err;    // everything the program wrote
    // stdout split into lines, without their line ends.
    std::vector<std::string> outLines() const;
};

// Runs `program` with `args` (no shell), feeding `input` on its standard input and closing it,
// and waits for it. `environment` entries are set (an empty value removes the variable).
ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::string& input = "", const std::map<std::string, std::string>& environment = {});

} // namespace testsupport
