#pragma once
#include "Automation.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace platform {

// The answer to one script line: "ok", the JSON of `dump -`, or "error: ...".
struct ScriptReply {
    bool error = false;
    std::string text;
};

// Runs script commands through an Automation:
//   tap ID | tap-at X Y | alert N | wait MS | background | foreground | resign | activate
//   open-url URL | screenshot FILE | dump FILE | dump - | # comment
class ScriptRunner {
public:
    explicit ScriptRunner(Automation& automation) : automation_(automation) {}

    // One line; nothing for a comment or a blank line.
    std::optional<ScriptReply> execute(const std::string& line);

    // A script file: answers each command on `out`; the first error stops the run, is answered
    // as "error: line N: ..." and told on `err` too, and gives exit status 2. 0 when every
    // command succeeded.
    int runFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
    // Commands read line by line from `in`, each answered (and flushed) before the next is
    // read; errors are answered and the run goes on. Returns 0.
    int runStream(std::istream& in, std::ostream& out);

    static constexpr int kErrorStatus = 2;

private:
    ScriptReply perform(const std::string& verb, const std::string& argument);

    Automation& automation_;
};

} // namespace platform
