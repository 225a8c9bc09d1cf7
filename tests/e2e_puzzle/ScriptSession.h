#pragma once
#include "tests/support/Subprocess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The game running with `--script -`, driven one command at a time: each command sent gets
// its one line of answer before the next is sent.
class ScriptSession {
public:
    ScriptSession(const std::filesystem::path& program, const std::vector<std::string>& args) : program_(program, args) {}

    // Sends one command and returns its answer; throws on "error: ..." or an ended program.
    std::string send(const std::string& command) {
        program_.writeLine(command);
        const auto answer = program_.readLine();
        if (!answer) throw std::runtime_error("the game ended while answering " + command);
        if (answer->rfind("error:", 0) == 0) throw std::runtime_error(command + ": " + *answer);
        return *answer;
    }
    nlohmann::json dump() { return nlohmann::json::parse(send("dump -")); }
    testsupport::ProgramRun finish() { return program_.finish(); }

private:
    testsupport::RunningProgram program_;
};

// Ends a test's session and removes its data folder; after a failure the game's last messages
// are added to the report.
inline std::string lastMessages(ScriptSession& session) {
    const auto ended = session.finish();
    return ended.err.substr(ended.err.size() > 4000 ? ended.err.size() - 4000 : 0);
}

inline void closeSession(std::unique_ptr<ScriptSession>& session, const std::filesystem::path& dataDir, bool failed) {
    if (failed && session) ADD_FAILURE() << "the game's messages:\n" << lastMessages(*session);
    session.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}
