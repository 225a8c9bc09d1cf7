#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {
class RunningProgram;
}

// Playing the real game from what its `dump -` shows and what its progress file holds, the
// way the end-to-end tools drive it: in the same process through the automation, or in
// another one through `--script -`.
namespace scriptedplay {

// A letter key of the puzzle screen: tags 17 to 23 on the first row, 26 to 33 on the second.
struct Key {
    int tag = 0;
    std::string title;
};

bool isKeyTag(int tag);

// The keys still on the keyboard of the front screen (not standing in an answer slot), in tag order.
std::vector<Key> keyboard(const nlohmann::json& dump);
// The keys to tap, in order, to spell `word` one character at a time; nothing when a
// character has no free key.
std::optional<std::vector<int>> keysToSpell(const nlohmann::json& dump, const std::string& word);
// The answer being played: entry `questionnumber_qmo` of the list stored under `listKey`;
// nothing when the progress names no such entry.
std::optional<std::string> currentAnswer(const nlohmann::json& progress, const std::string& listKey);
// The class name of the front screen ("" when the stack is empty).
std::string topScreen(const nlohmann::json& dump);
// The coin balance the top bar shows, if it shows one.
std::optional<int> coinsShown(const nlohmann::json& dump);
// The progress file as JSON; an empty object when there is none yet.
nlohmann::json readProgress(const std::filesystem::path& file);

// The game ended (or was killed) while a command waited for its answer.
class GameEnded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Drives a game through script commands. `send` passes one command and returns its answer
// line ("ok", the dump's JSON, or "error: ..."); it throws GameEnded when the game is gone.
class Player {
public:
    using Send = std::function<std::string(const std::string& command)>;
    Player(Send send, std::filesystem::path progressFile, std::string listKey)
        : send_(std::move(send)), progressFile_(std::move(progressFile)), listKey_(std::move(listKey)) {}

    // Sends a command and returns its answer, whatever it is.
    std::string send(const std::string& command) { return send_(command); }
    nlohmann::json dump();
    nlohmann::json progress() const { return readProgress(progressFile_); }

    // Brings the puzzle screen to the front from the home screen, the level-complete screen or
    // an alert; false when it cannot (every level solved).
    bool toPuzzle();
    // Spells the current answer on the puzzle screen; false when it cannot.
    bool spellAnswer();
    // Spells a word that is not the answer out of the keys there are.
    bool spellWrong();
    // Solves the level on the front puzzle screen and continues to the next one; false when
    // it cannot.
    bool solveLevel();

private:
    bool tapAll(const std::vector<int>& tags);

    Send send_;
    std::filesystem::path progressFile_;
    std::string listKey_;
};

// Sends each command to a game started with `--script -` and reads its answer; throws
// GameEnded once the game no longer reads or answers.
Player::Send sendTo(testsupport::RunningProgram& game);

} // namespace scriptedplay
