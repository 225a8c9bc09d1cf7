// Plays the first levels of the real game as a player would, through its script interface,
// on each device and in two languages, and keeps screenshots of what the player sees.
#include "GameDump.h"
#include "ScriptSession.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using gamedump::findId;
using gamedump::Key;
using gamedump::readFile;

// Plays three levels of the real program over its script input, once for each pairing of device
// and language. The fixture starts the program on a new data directory, finds the letter keys in
// dumped view trees and taps out answers taken from the shipped lists. Progress is then checked in
// the preferences file against those same lists. The steps depend on their order: a word can be
// spelled only with the puzzle screen in front, so each level ends by tapping continue and waiting
// for that screen.
struct PlayRun {
    std::string device, language, listResource, listKey;
};

class PlayLevels : public ::testing::TestWithParam<PlayRun> {
protected:
    void SetUp() override {
        dataDir = gamedump::makeDataDir("torvanta-play");
        session = std::make_unique<ScriptSession>(
            TORVANTA_PROGRAM,
            std::vector<std::string>{"--headless", "--data-dir", dataDir.string(), "--device", GetParam().device,
                                     "--lang", GetParam().language, "--script", "-"});
    }
    // A test that reached its end has already reset session, so the pointer passed here may be
    // empty.
    void TearDown() override { closeSession(session, dataDir, HasFailure()); }

    // Reads the file afresh on each call, because the running program keeps rewriting it.
    json prefs() { return json::parse(readFile(dataDir / "preferences.json")); }
    std::string topScreen() { return session->dump()["screens"].back().get<std::string>(); }
    bool onKeyboard(double y) const {
        return GetParam().device == "tablet" ? (y == 800 || y == 885) : (y == 360 || y == 406 || y == 420 || y == 476);
    }
    std::vector<Key> keyboard() {
        std::vector<Key> keys;
        gamedump::collectKeys(session->dump()["views"], keys);
        // collectKeys picks buttons by tag; this drops those that do not lie on one of the
        // keyboard's rows.
        std::erase_if(keys, [&](const Key& k) { return !onKeyboard(k.y); });
        return keys;
    }
    // Taps the keyboard keys that spell `word`; returns false when a letter has no key.
    bool spell(const std::string& word, const std::string& screenshotBeforeLast = "") {
        auto keys = keyboard();
        // A tapped key cannot be used again, so a word with a double letter needs two keys with
        // that title.
        std::set<int> used;
        for (std::size_t i = 0; i < word.size(); ++i) {
            auto key = std::find_if(keys.begin(), keys.end(), [&](const Key& k) {
                return k.title == std::string(1, word[i]) && !used.count(k.tag);
            });
            // The letters before the missing one have already been tapped by now.
            if (key == keys.end()) return false;
            // The last letter completes the word and sets off the check, so the puzzle has to be
            // photographed before that tap.
            if (i + 1 == word.size() && !screenshotBeforeLast.empty()) {
                session->send("wait 1000");
                shoot(screenshotBeforeLast);
            }
            used.insert(key->tag);
            session->send("tap " + std::to_string(key->tag));
        }
        return true;
    }
    void shoot(const std::string& name) {
        fs::create_directories(SCREENSHOT_DIR);
        const auto file = fs::path(SCREENSHOT_DIR) / (GetParam().device + "-" + GetParam().language + "-" + name + ".png");
        session->send("screenshot " + file.string());
        EXPECT_GT(fs::file_size(file), 1000u) << file;
    }

    fs::path dataDir;
    std::unique_ptr<ScriptSession> session;
};

TEST_P(PlayLevels, PlaysTheFirstThreeLevels) {
    const PlayRun& run = GetParam();
    // The English list is needed in Russian runs too, since allquestionsarray_qmo is checked in
    // each run.
    const auto english = gamedump::answerList("q_eng");
    const auto answers = gamedump::answerList(run.listResource);

    if (topScreen() != "mainscreen_qmo") {
        session->send("tap playButton_qmo");
        session->send("wait 1000");
    }
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(topScreen(), "mainscreen_qmo");
        const std::string answer = answers[level - 1];

        if (level == 2) {
            // A wrong word first: the same letters in another order, or any keys at all.
            std::string wrong = answer;
            // Moves the first letter to the end, so "CAT" becomes "ATC". A word of one repeated
            // letter stays the same, and the first keys on the board are used instead.
            std::rotate(wrong.begin(), wrong.begin() + 1, wrong.end());
            if (wrong == answer) {
                const auto keys = keyboard();
                wrong.clear();
                for (std::size_t i = 0; wrong.size() < answer.size() && i < keys.size(); ++i) wrong += keys[i].title;
                if (wrong == answer) std::swap(wrong.front(), wrong.back());
            }
            ASSERT_TRUE(spell(wrong));
            const auto shown = session->dump();
            ASSERT_TRUE(findId(shown["views"], "answerwrong"));
            EXPECT_FALSE((*findId(shown["views"], "answerwrong"))["hidden"].get<bool>());
            // A wrong word must leave the saved level where it was.
            EXPECT_EQ(prefs()["gamelevel_qmo"], 2);
            session->send("wait 1000");
            EXPECT_TRUE((*findId(session->dump()["views"], "answerwrong"))["hidden"].get<bool>());
            // Tags 17 to 23 and 26 to 33 make 7 + 8 = 15 keys, so the whole keyboard is there for
            // the second try.
            EXPECT_EQ(keyboard().size(), 15u);
        }

        ASSERT_TRUE(spell(answer, level == 1 ? "puzzle" : "")) << answer;
        session->send("wait 600");
        ASSERT_EQ(topScreen(), "questions");

        const auto p = prefs();
        EXPECT_EQ(p["gamelevel_qmo"], level + 1);
        // Three coins a level on top of 200: after level 2 there are 206, and 123 questions
        // remain.
        EXPECT_EQ(p["totalcoins"], 200 + 3 * level);
        EXPECT_EQ(p["totalquestions_qmo"], 125 - level);
        EXPECT_EQ(p["allquestionsarray_qmo"].size(), english.size() - level);
        // Solved words leave the front of the list, so after level 2 the first entry is
        // english[2], the third answer.
        EXPECT_EQ(p["allquestionsarray_qmo"][0], english[level]);
        EXPECT_EQ(p[run.listKey][0], answers[level]);
        // The Russian list shrinks in step, whichever language is being played.
        EXPECT_EQ(p["allquestions_russian"].size(), english.size() - level);

        if (level == 1) {
            session->send("wait 4500");
            shoot("complete");
        }
        session->send("tap continueButton");
        session->send("wait 1500");
    }
    // Let the last level-complete screen's letters stop wobbling: a running animation keeps its
    // screen, and the program's end does not stop animations for it.
    session->send("wait 5000");
    const auto ended = session->finish();
    // The session is finished already, so it is dropped here and TearDown finds none to close.
    session.reset();
    EXPECT_EQ(ended.exitStatus, 0) << ended.err;
}

const PlayRun kRuns[] = {
    {"phone", "en", "q_eng", "allquestionsarray_qmo"},   {"tall", "en", "q_eng", "allquestionsarray_qmo"},
    {"tablet", "en", "q_eng", "allquestionsarray_qmo"},  {"phone", "ru", "q_russian", "allquestions_russian"},
    {"tall", "ru", "q_russian", "allquestions_russian"}, {"tablet", "ru", "q_russian", "allquestions_russian"},
};

// Test names may hold only letters, digits and underscores, hence names such as phone_en.
INSTANTIATE_TEST_SUITE_P(Devices, PlayLevels, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return info.param.device + "_" + info.param.language; });

} // namespace
