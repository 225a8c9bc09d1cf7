// Kills the game with SIGKILL at random moments of a scripted play, many times over one data
// directory, and checks after every kill that the saved progress is whole and adds up: the file
// parses, the eight answer lists have lost the same puzzles, the level and the puzzles left
// still sum to the start, the coins are what the solved levels and the hints taken account for,
// and nothing the game had confirmed is lost. The game must then start again on it.
//
// TORVANTA_CRASH_KILLS sets the number of kills (5 by default), TORVANTA_CRASH_SEED the random
// seed (printed by every run, so a failing run can be repeated).
#include "ScriptedPlay.h"

#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <stdlib.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kStartCoins = 200;
constexpr int kCoinsPerLevel = 3;
constexpr int kStartRemaining = 125;
constexpr int kRevealCost = 60;
constexpr int kRemoveCost = 90;

struct Language {
    const char* code;
    const char* listKey;
};
constexpr Language kLanguages[] = {{"en", "allquestionsarray_qmo"}, {"fr", "allquestions_french"},
                                   {"ru", "allquestions_russian"}};

struct PlayedList {
    const char* key;
    const char* resource;
};
constexpr PlayedList kPlayedLists[] = {
    {"allquestionsarray_qmo", "q_eng"},         {"allquestions_french", "q_french"},
    {"allquestions_spanish", "q_spanish"},      {"allquestions_portugese", "q_portugese"},
    {"allquestions_german", "q_german"},        {"allquestions_dutch", "q_dutch"},
    {"allquestions_italian", "q_italian"},      {"allquestions_russian", "q_russian"},
};

int envNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

std::vector<std::string> shippedList(const std::string& resource) {
    std::ifstream in(platform::Bundle::defaultResourceRoot() / "lists" / (resource + ".txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> entries;
    for (std::string entry; std::getline(text, entry, ',');) entries.push_back(entry);
    return entries;
}

// What the player has seen the game confirm, across the runs over one data directory.
struct Ledger {
    int spentOnHints = 0;   // coins the top bar showed going to hints
    int pendingHint = 0;    // the cost of a hint sent whose outcome was not seen
    int confirmedLevel = 1; // the level the saved progress held after a confirmed command
};

// The positions of the shipped list that `remaining` keeps, in order; nothing when it is not
// the shipped list with some entries taken out.
std::optional<std::vector<std::size_t>> keptPositions(const std::vector<std::string>& shipped,
                                                      const std::vector<std::string>& remaining) {
    std::vector<std::size_t> kept;
    std::size_t at = 0;
    for (const auto& entry : remaining) {
        while (at < shipped.size() && shipped[at] != entry) ++at;
        if (at == shipped.size()) return std::nullopt;
        kept.push_back(at++);
    }
    return kept;
}

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& list : kPlayedLists) shipped[list.key] = shippedList(list.resource);
        dataDir = testsupport::makeTempDir("torvanta-crash");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
    }

    fs::path progressFile() const { return dataDir / "preferences.json"; }

    // Checks the saved progress after a kill and settles the hint in flight; returns the level.
    int checkProgress(const std::string& when) {
        SCOPED_TRACE(when);
        if (!fs::exists(progressFile())) {
            EXPECT_EQ(ledger.confirmedLevel, 1) << "confirmed progress is gone";
            EXPECT_EQ(ledger.spentOnHints, 0) << "confirmed progress is gone";
            ledger.pendingHint = 0;
            return 1;
        }
        json progress;
        try {
            progress = scriptedplay::readProgress(progressFile());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the saved progress does not parse: " << e.what();
            return 0;
        }
        const int level = progress.value("gamelevel_qmo", 0);
        const int remaining = progress.value("totalquestions_qmo", 0);
        EXPECT_EQ(level + remaining, 1 + kStartRemaining);
        EXPECT_GE(level, ledger.confirmedLevel) << "a confirmed level is lost";

        std::optional<std::vector<std::size_t>> englishKept;
        for (const auto& list : kPlayedLists) {
            const auto stored = progress.value(list.key, std::vector<std::string>{});
            EXPECT_EQ(stored.size(), shipped[list.key].size() - static_cast<std::size_t>(level - 1)) << list.key;
            const auto kept = keptPositions(shipped[list.key], stored);
            if (!kept) {
                ADD_FAILURE() << list.key << " holds entries the shipped list does not";
                return 0;
            }
            if (!englishKept) englishKept = kept;
            else EXPECT_EQ(*kept, *englishKept) << list.key << " lost other puzzles than the English list";
        }

        const int coins = progress.value("totalcoins", 0);
        const int earned = kStartCoins + kCoinsPerLevel * (level - 1);
        if (coins == earned - ledger.spentOnHints - ledger.pendingHint) ledger.spentOnHints += ledger.pendingHint;
        else EXPECT_EQ(coins, earned - ledger.spentOnHints) << "the coins do not add up";
        ledger.pendingHint = 0;
        ledger.confirmedLevel = level;
        return level;
    }

    // Takes a hint from its small button when the balance covers it, keeping the ledger.
    void takeHint(scriptedplay::Player& player, const std::string& button, int cost) {
        const auto before = scriptedplay::coinsShown(player.dump());
        if (!before || *before < cost) return;
        ledger.pendingHint = cost;
        player.send("tap " + button);
        const json after = player.dump();
        const auto shown = scriptedplay::coinsShown(after);
        ASSERT_TRUE(shown);
        ASSERT_TRUE(*shown == *before || *shown == *before - cost) << button << " took " << *before - *shown;
        ledger.spentOnHints += *before - *shown;
        ledger.pendingHint = 0;
        if (!after.value("alerts", json::array()).empty()) player.send("alert 0");
    }

    // Plays on until the game is killed (or, once every level is solved, waits for that).
    void playUntilKilled(scriptedplay::Player& player, std::mt19937& random) {
        std::uniform_int_distribution<int> choice(0, 99);
        for (int unsolved = 0;;) {
            if (!player.toPuzzle()) {
                player.send("wait 100");
                continue;
            }
            const int roll = choice(random);
            if (roll < 20) takeHint(player, "revealletterbtn", kRevealCost);
            else if (roll < 35) takeHint(player, "removesomeletterbtn", kRemoveCost);
            else if (roll < 50 && player.spellWrong()) player.send("wait 1200");
            else if (roll < 60) {
                player.send("tap leftbarbutton");
                player.send("wait 1000");
                continue;
            }
            if (player.solveLevel()) {
                ledger.confirmedLevel = player.progress().value("gamelevel_qmo", 1);
                unsolved = 0;
            } else if (++unsolved == 3) {
                ADD_FAILURE() << "the level cannot be solved: " << player.dump().dump() << "\nprogress: "
                              << player.progress().dump();
                return;
            }
        }
    }

    std::map<std::string, std::vector<std::string>> shipped;
    fs::path dataDir;
    Ledger ledger;
};

TEST_F(CrashSafety, ProgressSurvivesKillsAtRandomMoments) {
    const int kills = envNumber("TORVANTA_CRASH_KILLS", 5);
    const auto seed = static_cast<unsigned>(envNumber("TORVANTA_CRASH_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
    std::cerr << "crash safety: " << kills << " kills, TORVANTA_CRASH_SEED=" << seed << "\n";
    std::mt19937 random(seed);

    for (int kill = 1; kill <= kills && !HasFatalFailure(); ++kill) {
        const Language& language = kLanguages[random() % std::size(kLanguages)];
        // Some kills come early, during the launch and its first saves.
        const int latestMs = random() % 5 == 0 ? 150 : 1500;
        const auto delay = std::chrono::milliseconds(random() % latestMs);
        testsupport::RunningProgram game(TORVANTA_PROGRAM, {"--headless", "--script", "-", "--data-dir", dataDir.string(),
                                                            "--lang", language.code});
        std::thread killer([pid = game.pid(), delay] {
            std::this_thread::sleep_for(delay);
            ::kill(pid, SIGKILL);
        });
        scriptedplay::Player player(scriptedplay::sendTo(game), progressFile(), language.listKey);
        try {
            const json start = player.dump();
            for (const auto& alert : start.value("alerts", json::array()))
                EXPECT_NE(alert.value("title", ""), "Saved progress could not be read") << "after kill " << kill - 1;
            playUntilKilled(player, random);
        } catch (const scriptedplay::GameEnded&) {
        }
        killer.join();
        const int level = checkProgress("kill " + std::to_string(kill) + " after " + std::to_string(delay.count()) + " ms");
        std::cerr << "kill " << kill << " after " << delay.count() << " ms: level " << level << ", "
                  << ledger.spentOnHints << " coins spent on hints\n";
        if (level >= 110) {
            // Near the end of the game: start a new one, so that the kills keep landing in play.
            fs::remove_all(dataDir);
            fs::create_directories(dataDir);
            ledger = {};
        }
    }

    // After the last kill the game still starts, plays and ends normally.
    const Language& english = kLanguages[0];
    testsupport::RunningProgram game(TORVANTA_PROGRAM, {"--headless", "--script", "-", "--data-dir", dataDir.string(),
                                                        "--lang", english.code});
    scriptedplay::Player player(scriptedplay::sendTo(game), progressFile(), english.listKey);
    EXPECT_TRUE(player.dump().value("alerts", json::array()).empty());
    EXPECT_TRUE(player.solveLevel()) << player.dump().dump() << "\n" << player.progress().dump();
    const auto ended = game.finish();
    EXPECT_EQ(ended.exitStatus, 0) << ended.err;
    checkProgress("after a normal end");
}

} // namespace
