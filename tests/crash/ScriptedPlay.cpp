/*
 * Plays the game through text commands and reads its state back from JSON. The free functions
 * interpret a dump of the views or the saved progress: which keys are free, what the current
 * answer is, which screen is on top. Player combines them, taking the answer from the progress and
 * the keys from a fresh dump before it sends taps and waits. sendTo supplies the link to a running
 * game.
 */
#include "ScriptedPlay.h"

#include "tests/support/DumpQuery.h"
#include "tests/support/Subprocess.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace scriptedplay {

using nlohmann::json;

namespace {

struct Frame {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

Frame frameOf(const json& view) {
    const auto& f = view.at("frame");
    return {f.at(0).get<double>(), f.at(1).get<double>(), f.at(2).get<double>(), f.at(3).get<double>()};
}

// The front screen's direct subviews: the keys, slots and bar all stand there.
const json& screenViews(const json& dump) {
    static const json none = json::array();
    const auto views = dump.find("views");
    if (views == dump.end() || !views->is_object()) return none;
    const auto subviews = views->find("subviews");
    return subviews != views->end() && subviews->is_array() ? *subviews : none;
}

bool isButton(const json& view) { return view.value("class", "") == "Button"; }

} // namespace

// Fifteen tags, 17 to 23 and 26 to 33; 24 and 25 are not keys.
bool isKeyTag(int tag) { return (tag >= 17 && tag <= 23) || (tag >= 26 && tag <= 33); }

// Works in two passes: slot frames first, then the visible keys whose centre lies in no slot. A
// key standing in a slot already belongs to the word being spelled, so it must not be offered
// again.
std::vector<Key> keyboard(const json& dump) {
    std::vector<Frame> slots;
    for (const auto& view : screenViews(dump)) {
        const int tag = view.value("tag", 0);
        if (isButton(view) && tag >= 5 && tag <= 16) slots.push_back(frameOf(view));
    }
    std::vector<Key> keys;
    for (const auto& view : screenViews(dump)) {
        const int tag = view.value("tag", 0);
        if (!isButton(view) || !isKeyTag(tag) || view.value("hidden", false)) continue;
        const Frame f = frameOf(view);
        const double cx = f.x + f.w / 2, cy = f.y + f.h / 2;
        if (std::any_of(slots.begin(), slots.end(), [&](const Frame& s) { return s.contains(cx, cy); })) continue;
        keys.push_back({tag, view.value("title", "")});
    }
    // Tag order makes the choice of keys independent of the order of the views in the dump.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.tag < b.tag; });
    return keys;
}

// Matches byte by byte, so a key with a two-symbol title such as $$ is never chosen. Each key
// serves once: a word with two o's needs two o keys, and one letter without a free key makes the
// whole result nothing.
std::optional<std::vector<int>> keysToSpell(const json& dump, const std::string& word) {
    const auto keys = keyboard(dump);
    std::set<int> used;
    std::vector<int> tags;
    for (char c : word) {
        const auto key = std::find_if(keys.begin(), keys.end(), [&](const Key& k) {
            return k.title == std::string(1, c) && !used.count(k.tag);
        });
        if (key == keys.end()) return std::nullopt;
        used.insert(key->tag);
        tags.push_back(key->tag);
    }
    return tags;
}

std::optional<std::string> currentAnswer(const json& progress, const std::string& listKey) {
    const auto index = progress.find("questionnumber_qmo");
    const auto list = progress.find(listKey);
    if (index == progress.end() || !index->is_number_integer() || list == progress.end() || !list->is_array())
        return std::nullopt;
    const auto i = index->get<long long>();
    if (i < 0 || i >= static_cast<long long>(list->size()) || !(*list)[i].is_string()) return std::nullopt;
    return (*list)[i].get<std::string>();
}

std::string topScreen(const json& dump) {
    const auto screens = dump.find("screens");
    if (screens == dump.end() || !screens->is_array() || screens->empty()) return "";
    return screens->back().get<std::string>();
}

std::optional<int> coinsShown(const json& dump) {
    const auto views = dump.find("views");
    if (views == dump.end()) return std::nullopt;
    const json* label = testsupport::findId(*views, "barcoinlabel");
    if (!label || !label->contains("text")) return std::nullopt;
    try {
        return std::stoi(label->at("text").get<std::string>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A missing file gives an empty object, but damaged content throws, and the crash test relies on
// that to report it.
json readProgress(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return json::object();
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

json Player::dump() {
    const std::string answer = send_("dump -");
    auto parsed = json::parse(answer, nullptr, false);
    if (parsed.is_discarded()) throw std::runtime_error("dump answered: " + answer);
    return parsed;
}

// A failed tap is repeated once, and only after an alert was closed; any other failure ends the
// spelling with the earlier keys already tapped.
bool Player::tapAll(const std::vector<int>& tags) {
    for (int tag : tags) {
        const std::string tap = "tap " + std::to_string(tag);
        if (send_(tap) == "ok") continue;
        // An alert that came up meanwhile (the rating prompt) covers the keys: answer it, go on.
        if (dump().value("alerts", json::array()).empty() || send_("alert 0") != "ok" || send_(tap) != "ok")
            return false;
    }
    return true;
}

// Makes at most one move per pass and then looks at the game anew. From the start screen one pass
// taps play and the next can see the puzzle; alerts use up passes too, and after eight it gives up
// rather than loop forever.
bool Player::toPuzzle() {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const json state = dump();
        if (!state.value("alerts", json::array()).empty()) {
            send_("alert 0");
            continue;
        }
        const std::string top = topScreen(state);
        if (top == "mainscreen_qmo") return true;
        if (top == "ViewController") {
            if (send_("tap playButton_qmo") != "ok") return false;
            send_("wait 1000");
        } else if (top == "questions") {
            if (send_("tap continueButton") != "ok") return false;
            send_("wait 1500");
        } else {
            return false;
        }
    }
    return false;
}

bool Player::spellAnswer() {
    const auto answer = currentAnswer(progress(), listKey_);
    if (!answer) return false;
    const auto tags = keysToSpell(dump(), *answer);
    return tags && tapAll(*tags);
}

bool Player::spellWrong() {
    const auto answer = currentAnswer(progress(), listKey_);
    if (!answer || answer->empty()) return false;
    const json state = dump();
    std::string wrong = *answer;
    // Rotation keeps the letters, so the keys for the right word suffice: cat becomes atc. Only a
    // word whose letters are all equal stays the same.
    std::rotate(wrong.begin(), wrong.begin() + 1, wrong.end());
    if (wrong == *answer) {
        // Such a word is replaced by the titles of the first one-character keys, up to its length.
        wrong.clear();
        for (const Key& key : keyboard(state))
            if (wrong.size() < answer->size() && key.title.size() == 1) wrong += key.title;
        if (wrong == *answer) std::swap(wrong.front(), wrong.back());
    }
    if (wrong == *answer) return false;
    const auto tags = keysToSpell(state, wrong);
    return tags && tapAll(*tags);
}

bool Player::solveLevel() {
    if (!toPuzzle() || !spellAnswer()) return false;
    send_("wait 600");
    // The questions screen on top is taken as proof that the word was accepted.
    if (topScreen(dump()) != "questions") return false;
    if (send_("tap continueButton") != "ok") return false;
    send_("wait 1500");
    return true;
}

// The callable keeps a reference, so the game has to outlive it and the Player that uses it. A
// failed write and an absent answer both become GameEnded, which the crash test catches as the
// normal end of a killed run.
Player::Send sendTo(testsupport::RunningProgram& game) {
    return [&game](const std::string& command) {
        try {
            game.writeLine(command);
        } catch (const std::runtime_error&) {
            throw GameEnded("the game no longer reads its commands");
        }
        const auto answer = game.readLine();
        if (!answer) throw GameEnded("the game ended while answering " + command);
        return *answer;
    };
}

} // namespace scriptedplay
