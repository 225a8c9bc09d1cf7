#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int exitStatus = -1;     // the exit code, or 128 + signal when killed by one
    std::string out, err;    // everything the program wrote
    // stdout split into lines, without their line ends.
    std::vector<std::string> outLines() const;
};

// A program started without a shell, with pipes on its standard input, output and error.
// `environment` entries are set on top of this process's environment (an empty value removes
// the variable).
class RunningProgram {
public:
    RunningProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& environment = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    void writeLine(const std::string& line);
    // The next line of standard output; nothing once the output ended or after `timeoutMs`
    // (a guard against a test hanging, not a speed check).
    std::optional<std::string> readLine(int timeoutMs = 60'000);
    // Sends `input`, closes standard input, reads both outputs to their end and waits.
    ProgramRun finish(const std::string& input = "");
    // The running program's process id (for a test that signals it).
    pid_t pid() const { return pid_; }

private:
    // Waits up to `timeoutMs` for output and reads what came; false when nothing more can come.
    bool pump(int timeoutMs, const std::string* input, std::size_t* written);
    void closeFd(int& fd);

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string outBuffer_, errText_;
    std::size_t outRead_ = 0; // how much of outBuffer_ readLine has handed out
    std::optional<int> status_;
};

// Runs `program` to its end, feeding `input` on its standard input.
ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::string& input = "", const std::map<std::string, std::string>& environment = {});

} // namespace testsupport
