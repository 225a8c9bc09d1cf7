// Buys every hint in the real game on a fresh installation, as a player would: runs short of
// coins, buys more in the shop through the not-enough-coins alert, zooms a picture and solves
// the level with the whole word dealt. Keeps screenshots of the panel, the zoom and the word.
#include "tests/e2e_puzzle/GameDump.h"
#include "tests/e2e_puzzle/ScriptSession.h"

#include <gtest/gtest.h>

#include <fstream>

#include <stdlib.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One device's expectations. Both vectors are compared as JSON arrays with the frame the dump
// gives for pic1, zoomed and at rest; on the phone that is 4, 41, 326, 230 against 11, 48, 139,
// 100.
struct DeviceRun {
    std::string device;
    std::vector<double> zoomed, firstPicture;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DeviceRun; without it a failing parameter is printed as raw bytes.
void PrintTo(const DeviceRun& run, std::ostream* out) { *out << run.device; }

class HintsEndToEnd : public ::testing::TestWithParam<DeviceRun> {
protected:
    void SetUp() override {
        dataDir = gamedump::makeDataDir("torvanta-hints");
        // The desktop running the tests may have no network; the shop must still reach the store.
        std::ofstream(dataDir / "settings.json") << R"({"reachability": "reachable"})";
        // The temporary stream above closes at the end of its statement, so the settings are
        // complete on disk before the program starts.
        session = std::make_unique<ScriptSession>(
            TORVANTA_PROGRAM, std::vector<std::string>{"--headless", "--data-dir", dataDir.string(), "--device",
                                                       GetParam().device, "--lang", "en", "--script", "-"});
    }
    // On the normal path the test has already finished and reset the session, so the pointer is
    // empty here; a failed ASSERT returns early and leaves it set.
    void TearDown() override { closeSession(session, dataDir, HasFailure()); }

    json state() { return session->dump(); }
    // Reads the file afresh on each call, so it sees what the running game has written to disk,
    // not what it holds in memory.
    int savedCoins() { return json::parse(gamedump::readFile(dataDir / "preferences.json"))["totalcoins"]; }
    // The balance as the top bar shows it and as it is saved; they must agree.
    int coins() {
        // Label and file are compared through one dump. A mismatch fails the test without stopping
        // it, and the saved number is returned either way.
        const json shown = state();
        const auto* label = gamedump::findId(shown["views"], "barcoinlabel");
        const int saved = savedCoins();
        EXPECT_TRUE(label && (*label)["text"] == std::to_string(saved)) << "the top bar shows the saved balance";
        return saved;
    }
    std::vector<gamedump::Key> keys() {
        std::vector<gamedump::Key> found;
        gamedump::collectKeys(state()["views"], found);
        return found;
    }
    // Needs at least one screen on the stack, because back() is not defined for an empty array.
    std::string topScreen() { return state()["screens"].back(); }
    // The front alert as its title followed by its button titles, or an empty vector when there is
    // none. The script's alert command counts buttons from 0, so button 1 stands at position 2
    // here.
    std::vector<std::string> alert() {
        const auto alerts = state()["alerts"];
        if (alerts.empty()) return {};
        std::vector<std::string> text{alerts.back()["title"].get<std::string>()};
        for (const auto& button : alerts.back()["buttons"]) text.push_back(button);
        return text;
    }
    void send(const std::string& command) { session->send(command); }
    // Opens the panel anew for each purchase. The wait lets the result settle before the caller
    // reads the balance or the keys.
    void buyFromPanel(const std::string& button) {
        send("tap takehint");
        send("tap " + button);
        send("wait 600");
    }
    void shoot(const std::string& name) {
        fs::create_directories(SCREENSHOT_DIR);
        const auto file = fs::path(SCREENSHOT_DIR) / (GetParam().device + "-" + name + ".png");
        send("screenshot " + file.string());
        EXPECT_GT(fs::file_size(file), 10'000u) << "a drawn screen, not an empty window: " << file;
        // The variable must name an existing directory, as copy_file creates none. Overwriting
        // lets repeated runs use the same one.
        if (const char* keep = ::getenv("TORVANTA_SHOTS"))
            fs::copy_file(file, fs::path(keep) / file.filename(), fs::copy_options::overwrite_existing);
    }

    fs::path dataDir;
    std::unique_ptr<ScriptSession> session;
};

TEST_P(HintsEndToEnd, BuysEveryHintTopsUpInTheShopAndSolvesWithTheWord) {
    // A fresh installation starts with the first entry of the list, so the answer is known without
    // asking the game.
    const std::string answer = gamedump::answerList("q_eng").at(0);
    send("wait 500");
    if (topScreen() != "mainscreen_qmo") {
        send("tap playButton_qmo");
        send("wait 1000");
    }
    ASSERT_EQ(topScreen(), "mainscreen_qmo");
    EXPECT_EQ(coins(), 200);

    send("tap takehint");
    send("wait 300");
    EXPECT_FALSE((*gamedump::findId(state()["views"], "takehintview"))["hidden"].get<bool>());
    shoot("hint-panel");
    send("tap revealLetterbutton");
    send("wait 600");
    // The reveal costs 60: 200 - 60 = 140.
    EXPECT_EQ(coins(), 140);
    int revealed = 0;
    // Answer slots carry consecutive tags from 105, one per letter, so a five-letter answer uses
    // 105 to 109. A slot without text is still unsolved.
    for (int tag = 105; tag < 105 + static_cast<int>(answer.size()); ++tag)
        if (!(*gamedump::findTag(state()["views"], tag))["text"].get<std::string>().empty()) ++revealed;
    EXPECT_EQ(revealed, 1);

    buyFromPanel("removeSomeLetterButton");
    // The removal costs 90: 140 - 90 = 50. That is less than the shuffle's price, which sets up
    // the refusal below.
    EXPECT_EQ(coins(), 50);
    // Kept for the check after the shuffle. A full keyboard has 15 keys, 7 on the first row and 8
    // on the second.
    const auto fewer = keys().size();
    EXPECT_LT(fewer, 15u);

    buyFromPanel("shuffleButton");
    EXPECT_EQ(alert(), (std::vector<std::string>{"You dont have enough coins to Shuffle Letters!", "Cancel", "Buy Coins"}));
    EXPECT_EQ(coins(), 50);
    // Button 1 is "Buy Coins"; "Cancel" is button 0.
    send("alert 1");
    send("wait 600");
    ASSERT_EQ(topScreen(), "inappclasses");
    send("tap Button350Coins");
    send("wait 200");
    send("tap storeBuyButton");
    send("wait 1000");
    EXPECT_EQ(alert(), (std::vector<std::string>{"Purchase Successful", "OK"}));
    send("alert 0");
    send("wait 600");
    ASSERT_EQ(topScreen(), "mainscreen_qmo");
    // The refused shuffle took nothing, so the purchase gives 50 + 350 = 400.
    EXPECT_EQ(coins(), 400);

    buyFromPanel("shuffleButton");
    // The same shuffle now goes through for 135: 400 - 135 = 265.
    EXPECT_EQ(coins(), 265);
    EXPECT_EQ(keys().size(), fewer) << "a shuffle keeps the removed letters away";

    // The same tap zooms the picture and puts it back, so the second frame check also proves that
    // the zoom leaves no shift behind.
    send("tap pic1");
    send("wait 600");
    EXPECT_EQ((*gamedump::findId(state()["views"], "pic1"))["frame"], json(GetParam().zoomed));
    shoot("zoomed-picture");
    send("tap pic1");
    send("wait 600");
    EXPECT_EQ((*gamedump::findId(state()["views"], "pic1"))["frame"], json(GetParam().firstPicture));

    buyFromPanel("revealWordButton");
    // The word costs 195: 265 - 195 = 70.
    EXPECT_EQ(coins(), 70);
    // Taken once before any tap, since tapping moves letters off the keyboard. The keys left must
    // spell the answer in order.
    const auto word = keys();
    ASSERT_EQ(word.size(), answer.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        EXPECT_EQ(word[i].title, answer.substr(i, 1));
        // The picture is taken before the last letter, because that tap completes the word and
        // leaves the puzzle screen.
        if (i + 1 == word.size()) {
            send("wait 1000");
            shoot("word-dealt");
        }
        send("tap " + std::to_string(word[i].tag));
    }
    send("wait 600");
    ASSERT_EQ(topScreen(), "questions");
    // Solving the level earns 3 coins: 70 + 3 = 73.
    EXPECT_EQ(savedCoins(), 73);

    // Reveal and removal are counted, once each; the shuffle and the word are not.
    const std::string events = gamedump::readFile(dataDir / "analytics.log");
    const auto occurrences = [&](const std::string& needle) {
        int n = 0;
        for (auto at = events.find(needle); at != std::string::npos; at = events.find(needle, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(occurrences("Reveal Letter hint taken."), 1);
    EXPECT_EQ(occurrences("Remove Some Letter hint taken."), 1);
    // The shared ending catches every hint logged in this wording: 1 + 1 = 2 leaves no room for a
    // shuffle or word entry.
    EXPECT_EQ(occurrences("hint taken."), 2);

    // The level-complete screen once its letters have stopped wobbling: a running animation
    // would keep the screen past the program's end.
    send("wait 5000");
    shoot("level-complete");
    const auto ended = session->finish();
    // Emptied so that TearDown does not deal with a program that has already been finished.
    session.reset();
    EXPECT_EQ(ended.exitStatus, 0) << ended.err;
}

const DeviceRun kRuns[] = {
    {"phone", {4, 41, 326, 230}, {11, 48, 139, 100}},
    {"tall", {4, 41, 326, 260}, {11, 48, 139, 120}},
    {"tablet", {34, 94, 701, 540}, {50, 114, 308, 227}},
};

// The device name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Devices, HintsEndToEnd, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return info.param.device; });

} // namespace
