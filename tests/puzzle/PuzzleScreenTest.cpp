/*
 * Plays the puzzle screen inside a PuzzleWorld and checks what it shows and what it stores. Typed
 * keys fly into the answer slots; once the row is full, a wrong word shows a picture for a second
 * and empties the row, while the right one advances the level, shortens the stored word lists and
 * opens the level complete screen. Other tests cover the layout, the choice of the puzzle, the
 * dealt keys and the case of no puzzle left. Each world is launched afresh with its own word list,
 * level, device and language, and tests step through animations and timers with wait.
 */
#include "PuzzleWorld.h"

#include "puzzle/PuzzleLayout.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/services/RatingPrompt.h"
#include "progress/DataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using platform::DeviceKind;
using platform::Rect;

namespace {

// The picking test depends on there being five words: it reduces its random number modulo 5 and
// stores indices up to 4.
const std::vector<std::string> kWords = {"cat", "dog", "owl", "bee", "ant"};

} // namespace

// Compares the built views with the frame tables of the layout, so the numbers themselves are
// pinned in the layout tests. Only what the tables leave out, such as the wrong-answer picture and
// the background, has its coordinates written here.
TEST(PuzzleScreen, LaysOutItsControlsOnEachDevice) {
    struct Case { DeviceKind device; PuzzleLayout layout; bool tall; };
    const Case cases[] = {
        {DeviceKind::Phone, PuzzleLayout::Phone, false},
        {DeviceKind::Tall, PuzzleLayout::TallPhone, true},
        {DeviceKind::Tablet, PuzzleLayout::Tablet, false},
    };
    for (const auto& c : cases) {
        PuzzleWorld w(words(kWords, c.device));
        auto* s = w.puzzle();
        ASSERT_TRUE(s);
        const auto& frames = puzzleFrames(c.layout);
        const auto& bar = topBarFrames(c.layout);
        EXPECT_EQ(s->IsIPhone5, c.tall);
        EXPECT_EQ(s->pic1->frame(), frames.pictures[0]);
        EXPECT_EQ(s->pic4->frame(), frames.pictures[3]);
        EXPECT_EQ(s->pic12->frame(), frames.pictureFrames[1]);
        EXPECT_EQ(s->fb->frame(), frames.fb);
        EXPECT_EQ(s->inApp->frame(), frames.inApp);
        EXPECT_EQ(s->takehintButton->frame(), frames.takehint);
        EXPECT_EQ(s->bar->frame(), bar.bar);
        EXPECT_EQ(s->barlevellabel->frame(), bar.barlevellabel);
        // The plus image has to stay the first subview of the button for this lookup to find it.
        EXPECT_EQ(s->inappplus->subviews().at(0)->frame(), bar.plusInsideInappplus);
        // The coin button and the hint panel's opener are on the screen.
        EXPECT_EQ(s->inApp->superview(), s->view().get());
        EXPECT_EQ(s->takehintButton->superview(), s->view().get());
        EXPECT_EQ(s->barcoinlabel->text(), "200");
        EXPECT_EQ(s->barlevellabel->text(), "1");
        // The tall phone moves what the interface file provides.
        EXPECT_EQ(s->answerwrong->frame().y, c.tall ? 330 : 300);
        // The tablet is held to the same values as the small phone here, because only the tall
        // flag chooses between the two.
        EXPECT_EQ(s->background->frame(), c.tall ? (Rect{0, 0, 320, 548}) : (Rect{0, -20, 320, 480}));
        EXPECT_EQ(s->cancelButton->frame().y, c.tall ? 445 : 360);
        EXPECT_TRUE(s->shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation::PortraitUpsideDown));
        EXPECT_FALSE(s->shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation::LandscapeLeft));
    }
}

// The event is expected from opening the screen alone, as no key is tapped. Levels 4 and 11 sit
// next to multiples of five and count nothing. Level 10 must give 1 and not 2, so the record may
// not carry over from the world built for level 5.
TEST(PuzzleScreen, ReportsASignificantEventAtEveryFifthLevel) {
    struct Case { int level; int events; };
    for (const Case c : {Case{4, 0}, Case{5, 1}, Case{10, 1}, Case{11, 0}}) {
        auto o = words(kWords);
        o.level = c.level;
        PuzzleWorld w(std::move(o));
        EXPECT_EQ(platform::RatingPrompt::shared().record().significantEvents, c.events) << c.level;
    }
}

// Covers both phone lengths with a narrower step: eleven letters start at 2 with step 29, twelve
// at 0 with step 27. On the tablet the step shrinks from 70 to 60 for twelve.
TEST(PuzzleScreen, BuildsTheSlotRowAndCentresTheHintLabels) {
    struct Case { DeviceKind device; std::string word; double startX, step, y, size; };
    const Case cases[] = {
        {DeviceKind::Phone, "cat", 113, 31, 320, 26},
        {DeviceKind::Tall, "cat", 113, 31, 350, 26},
        {DeviceKind::Phone, "abcdefghijk", 2, 29, 320, 26},
        {DeviceKind::Phone, "abcdefghijkl", 0, 27, 320, 26},
        {DeviceKind::Tablet, "abcdefghijkl", 20, 60, 700, 50},
        {DeviceKind::Tablet, "cat", 280, 70, 700, 50},
    };
    for (const auto& c : cases) {
        PuzzleWorld w(words({c.word, "dog"}, c.device));
        auto* s = w.puzzle();
        const int length = static_cast<int>(c.word.size());
        EXPECT_EQ(s->ans, length);
        // anscount is the x at which the next key will land, so with nothing placed it equals the
        // start of the row.
        EXPECT_EQ(s->anscount, c.startX);
        for (int i = 0; i < length; ++i)
            EXPECT_EQ(w.slot(i)->frame(), (Rect{c.startX + i * c.step, c.y, c.size, c.size})) << c.word << " " << i;
        // slot(i) looks for tag 5 + i. After twelve letters that would be 5 + 12 = 17 and would
        // find a key where nothing is expected, so the check is left out for that length.
        if (length < 12) {
            EXPECT_EQ(w.slot(length), nullptr); // tag 17 is the first key
        }
        // For "cat" on the small phone the first slot's centre is 113 + 13 = 126 across and 320 +
        // 13 = 333 down, which puts the label's centre at 138, 333. The offset of 12 is the same
        // on the tablet in spite of its larger slots.
        const auto first = w.slot(0)->center();
        EXPECT_EQ(s->hint1->center(), (platform::Point{first.x + 12, first.y}));
        EXPECT_EQ(s->hint1->tag(), 105);
    }
}

// Two and thirteen letters are the nearest lengths without a slot row. With no row there is no
// starting x either, so anscount stays 0.
TEST(PuzzleScreen, AnAnswerOutsideThreeToTwelveLettersGetsNoSlots) {
    for (const char* word : {"ab", "abcdefghijklm"}) {
        PuzzleWorld w(words({word, "dog"}));
        EXPECT_EQ(w.slot(0), nullptr) << word;
        EXPECT_EQ(w.puzzle()->anscount, 0);
    }
}

// The random choice begins at level 25 itself: there 7 % 5 picks index 2, "owl", while level 24
// takes index 0 in spite of the same random number. After home the stored index wins over both
// rules, at low levels too. homeqmo is cleared once read, so it brings a puzzle back one time
// only, and a fresh pick overwrites the stored index.
TEST(PuzzleScreen, PicksTheFirstBelowLevel25ARandomOneAboveAndTheSameAfterHome) {
    struct Case { const char* name; int level; bool home; int stored; std::uint32_t random; int picked; };
    const Case cases[] = {
        {"level 24", 24, false, 3, 7, 0},
        {"level 25", 25, false, 0, 7, 7 % 5},
        {"after the home button", 30, true, 3, 1, 3},
        {"after the home button, low level", 2, true, 4, 1, 4},
    };
    for (const auto& c : cases) {
        auto o = words(kWords);
        o.level = c.level;
        o.systemRandom = {c.random};
        PuzzleWorld w(std::move(o));
        // The preferences are set before the first screen is built; rebuild it on them.
        w.prefs().setBool("homeqmo", c.home);
        w.prefs().setInteger("questionnumber_qmo", c.stored);
        // The new screen goes on top of the one built at launch, and puzzle() returns the top one,
        // so the checks below see the screen that read the changed preferences.
        w.nav().pushViewController(std::make_shared<mainscreen_qmo>(), false);
        auto* s = w.puzzle();
        EXPECT_EQ(s->questionpicked1, c.picked) << c.name;
        EXPECT_EQ(s->namestring, kWords[c.picked]) << c.name;
        EXPECT_FALSE(w.prefs().boolForKey("homeqmo")) << c.name;
        EXPECT_EQ(w.prefs().integerForKey("questionnumber_qmo"), c.home ? c.stored : c.picked) << c.name;
    }
}

// "level" has a repeated l and a repeated e, which shows that the keys carry every letter of the
// answer and not just each distinct one.
TEST(PuzzleScreen, DealsFifteenKeysWithTheAnswerLettersAndDistinctFillers) {
    for (auto device : {DeviceKind::Phone, DeviceKind::Tall, DeviceKind::Tablet}) {
        PuzzleWorld w(words({"level", "dog"}, device));
        const auto layout = device == DeviceKind::Tablet ? PuzzleLayout::Tablet
                            : device == DeviceKind::Tall ? PuzzleLayout::TallPhone
                                                         : PuzzleLayout::Phone;
        const auto keys = w.keys();
        ASSERT_EQ(keys.size(), 15u);
        std::vector<std::string> titles;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // keys() sorts by key number, so the index into its result is also the key's place on
            // the keyboard.
            EXPECT_EQ(keys[k]->frame(), keyFrame(layout, static_cast<int>(k)));
            titles.push_back(keys[k]->title());
        }
        for (const char* letter : {"l", "e", "v"}) {
            const auto expected = std::string(letter) == "v" ? 1 : 2;
            EXPECT_EQ(std::count(titles.begin(), titles.end(), letter), expected) << letter;
        }
        // unique removes only neighbouring repeats, hence the sort. Of the 15 titles, the second l
        // and the second e drop out, which leaves 13 if the ten fillers differ from each other and
        // from the answer's letters.
        std::sort(titles.begin(), titles.end());
        EXPECT_EQ(std::unique(titles.begin(), titles.end()) - titles.begin(), 13) << "fillers repeat";
    }
}

// The title "*" is used in both languages, for Ö in German and for Ч in Russian, so the title
// cannot tell them apart and the image has to. Having it in the answer makes sure that such a key
// is dealt.
TEST(PuzzleScreen, KeyImagesFollowTheGameLanguage) {
    for (const char* language : {"de", "ru"}) {
        auto o = words({"*bc", "dog"});
        o.language = language;
        PuzzleWorld w(std::move(o));
        std::shared_ptr<platform::Image> face;
        for (const auto& key : w.keys())
            if (key->title() == "*") face = key->image();
        ASSERT_TRUE(face) << language;
        const bool russianFace = face->path().parent_path().filename() == "ru.lproj";
        EXPECT_EQ(russianFace, std::string(language) == "ru") << face->path();
    }
}

// A twelve-letter answer leaves room: five or six placed letters never fill the row, so no answer
// check interferes with the moves back and forth.
TEST(PuzzleScreen, KeysFlyIntoTheSlotsAndBack) {
    PuzzleWorld w(words({"abcdefghijkl", "dog"}));
    auto* s = w.puzzle();
    w.type("abcde");
    // The row starts at 0 with a step of 27, so the five keys stand at 0, 27, 54, 81 and 108, and
    // the next one would go to 5 * 27 = 135. frame() already gives the destination, so no wait is
    // needed.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s->SelectedButtonsArray[i]->frame(), (Rect{27.0 * i, 320, 26, 26}));
    EXPECT_EQ(s->anscount, 135);
    EXPECT_EQ(s->correctanswercheck, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(s->SelectedButtonsArray.back()->transform(), platform::Transform::rotation(2 * std::numbers::pi));

    // The last one placed goes back to exactly where it stood.
    auto last = s->SelectedButtonsArray.back();
    // returnplace runs parallel to SelectedButtonsArray and holds the frame each key came from.
    // Copied before the tap, since the entry is gone once the key is back.
    const Rect home = s->returnplace.back();
    w.world().tap(std::to_string(last->tag()));
    EXPECT_EQ(last->frame(), home);
    EXPECT_EQ(s->anscount1, 4);
    EXPECT_EQ(s->anscount, 108);

    // Another one sends the whole word home; the next key lands in the first slot.
    auto second = s->SelectedButtonsArray[1];
    // Index 1 of the four keys left is not the last, and taking it out would leave a gap. The
    // whole row is emptied instead, and anscount returns to the row's start, here 0.
    w.world().tap(std::to_string(second->tag()));
    EXPECT_EQ(s->anscount1, 0);
    EXPECT_EQ(s->anscount, 0);
    EXPECT_TRUE(s->SelectedButtonsArray.empty() && s->returnplace.empty() && s->correctanswercheck.empty());
    for (const auto& key : w.keys()) EXPECT_EQ(keyPlace(PuzzleLayout::Phone, key->frame().y), KeyPlace::Keyboard);
    w.type("f");
    EXPECT_EQ(s->SelectedButtonsArray.back()->frame().x, 0);
}

// The key's own frame jumps to the slot at once, while presentationFrame gives what is seen at a
// given moment. Right after the tap that is still the place on the keyboard.
TEST(PuzzleScreen, APlacedKeyIsSeenFlyingAndTurning) {
    PuzzleWorld w(words({"cat", "dog"}));
    auto* s = w.puzzle();
    w.type("c");
    auto key = s->SelectedButtonsArray.back();
    const Rect home = s->returnplace.back();
    const Rect slot{113, 320, 26, 26};
    const auto at = [&] { return platform::RunLoop::main().now(); };
    EXPECT_EQ(key->presentationFrame(at()), home);
    w.world().wait(250);
    // The slot's y of 320 lies above both keyboard rows at 360 and 406, so whichever key was dealt
    // the c, a key under way must be strictly between its home and the slot.
    const Rect midway = key->presentationFrame(at());
    EXPECT_LT(midway.y, home.y);
    EXPECT_GT(midway.y, slot.y);
    EXPECT_NE(key->presentationTransform(at()).angle, 0);
    w.world().wait(300);
    // 250 + 300 = 550 ms after the tap the flight has to be over, with the key exactly on its
    // slot.
    EXPECT_EQ(key->presentationFrame(at()), slot);
    EXPECT_FALSE(key->isAnimating());
}

TEST(PuzzleScreen, AWrongAnswerShowsThePictureForOneSecond) {
    PuzzleWorld w(words({"cat", "dog"}));
    auto* s = w.puzzle();
    // The same letters in another order: all three keys are sure to have been dealt, and only the
    // order makes the word wrong.
    w.type("act");
    EXPECT_FALSE(s->answerwrong->isHidden());
    EXPECT_EQ(s->view()->subviews().back(), s->answerwrong);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.slot(i)->isHidden());
    // The entry is reset while the picture is still up, not when it goes away: the count is back
    // to 0 and the next x to 113, the start of a three-letter row.
    EXPECT_EQ(s->anscount1, 0);
    EXPECT_EQ(s->anscount, 113);
    EXPECT_EQ(w.prefs().integerForKey("gamelevel_qmo"), 1);

    // Checks the limit to the millisecond: the picture is still up at 999 ms and gone at 1000.
    w.world().wait(999);
    EXPECT_FALSE(s->answerwrong->isHidden());
    w.world().wait(1);
    EXPECT_TRUE(s->answerwrong->isHidden());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(w.slot(i)->isHidden());
    // The keys are tappable again and the right word is taken.
    w.type("cat");
    EXPECT_EQ(w.prefs().integerForKey("gamelevel_qmo"), 2);
}

TEST(PuzzleScreen, AScreenClosedDuringTheWrongAnswerDisplayIsKeptUntilItEnds) {
    PuzzleWorld w(words({"cat", "dog"}));
    // A weak pointer, because a shared one held by the test would itself keep the screen alive and
    // make the last check fail.
    std::weak_ptr<platform::ViewController> screen = w.nav().viewControllers().back();
    w.type("tac");
    platform::RunLoop::main().performTurn([&] { w.nav().popViewControllerAnimated(false); });
    // After 500 ms the screen has left the stack, but the one-second display still needs it. At
    // 500 + 600 = 1100 ms the display is over, and nothing may hold the screen any longer.
    w.world().wait(500);
    EXPECT_FALSE(screen.expired());
    w.world().wait(600);
    EXPECT_TRUE(screen.expired());
}

TEST(PuzzleScreen, ARightAnswerAdvancesTheLevelOnce) {
    auto o = words({"cat", "dog", "owl"});
    o.language = "fr";
    o.deviceList = {"chat", "chien", "hibou"};
    PuzzleWorld w(std::move(o));
    auto* s = w.puzzle();
    // Shares ownership of the solved screen, so s and its keys can still be used below whatever
    // happens to the navigation stack.
    auto screen = w.nav().viewControllers().back();
    w.type("chat");

    EXPECT_EQ(w.prefs().integerForKey("gamelevel_qmo"), 2);
    EXPECT_EQ(w.prefs().integerForKey("totalquestions_qmo"), 2);
    // The 200 coins at the start plus 3 for the solved puzzle.
    EXPECT_EQ(w.prefs().integerForKey("totalcoins"), 203);
    EXPECT_EQ(w.prefs().stringForKey("answer"), "C H A T");
    EXPECT_TRUE(w.prefs().boolForKey("firstscreen_qmo"));
    // The entry at the solved index leaves the list of every language, not only the one played.
    // The lists are matched by index, so removing it from one alone would pair later words with
    // the wrong puzzle.
    EXPECT_EQ(w.list("allquestionsarray_qmo"), (std::vector<std::string>{"dog", "owl"}));
    EXPECT_EQ(w.list("allquestions_french"), (std::vector<std::string>{"chien", "hibou"}));
    for (const char* key : {"allquestions_spanish", "allquestions_portugese", "allquestions_german",
                            "allquestions_dutch", "allquestions_italian", "allquestions_russian"})
        EXPECT_EQ(w.list(key), (std::vector<std::string>{"dog", "owl"})) << key;
    EXPECT_EQ(DataManager::DataManagerSharedInstance().allquestions_qmo().size(), 2u);
    ASSERT_TRUE(w.levelComplete());
    EXPECT_TRUE(s->secondview1);

    // However fast the taps come, the solved puzzle is not counted again: the last letter
    // tapped out and back in, or every key tapped.
    auto lastLetter = s->SelectedButtonsArray.back();
    // The handler is called directly because the solved screen is no longer the top one. The first
    // call takes the last letter out and the second puts it back, which completes the right word
    // again.
    s->letterPushed(*lastLetter);
    s->letterPushed(*lastLetter);
    for (const auto& v : screen->view()->subviews())
        if (isKeyTag(v->tag())) s->letterPushed(static_cast<platform::Button&>(*v));
    EXPECT_EQ(w.prefs().integerForKey("gamelevel_qmo"), 2);
    EXPECT_EQ(w.list("allquestionsarray_qmo").size(), 2u);
    // Home, the solved puzzle and a single level complete screen: a second win would have pushed a
    // fourth.
    EXPECT_EQ(w.nav().viewControllers().size(), 3u);
}

// Level 125 is in the range of random picks, but with one word in the list any number modulo 1
// gives index 0, so "cat" is certain to come up.
TEST(PuzzleScreen, TheLastPuzzleMarksTheListUpdated) {
    auto o = words({"cat"});
    o.level = 125;
    PuzzleWorld w(std::move(o));
    w.type("cat");
    EXPECT_EQ(w.prefs().integerForKey("update_qmo"), 1);
    EXPECT_EQ(w.prefs().integerForKey("totalquestions_qmo"), 0);
    EXPECT_TRUE(w.list("allquestions_russian").empty());
}

// The word is typed in the symbols of the stored entry, which are also the key titles, and
// translated only for the stored answer: "073" becomes Л, И and Д. An ordinary letter is just put
// in upper case, so "*a3" in Russian keeps a Latin A.
TEST(PuzzleScreen, TheSolvedWordIsStoredInDisplayLetters) {
    struct Case { const char* language; const char* entry; const char* shown; };
    const Case cases[] = {
        {"en", "cat", "C A T"},
        {"fr", "caf$", "C A F É"},
        {"de", "k*se", "K Ö S E"},
        {"ru", "073", "Л И Д"},
        {"ru", "*a3", "Ч A Д"},
    };
    for (const auto& c : cases) {
        auto o = words({"xyz", "dog"});
        o.language = c.language;
        o.deviceList = {c.entry, "dog"};
        PuzzleWorld w(std::move(o));
        w.type(c.entry);
        EXPECT_EQ(w.prefs().stringForKey("answer"), c.shown) << c.entry;
    }
}

// Either condition is enough by itself: a count of zero although a word is still listed, or empty
// lists although the count says 3. No keys or slots are built in either case, and answering the
// alert leaves the level as it was.
TEST(PuzzleScreen, WithNoPuzzleLeftItShowsTheAllLevelsAlert) {
    struct Case { const char* name; std::vector<std::string> list; int remaining; };
    const Case cases[] = {
        {"count at zero", {"cat"}, 0},
        {"empty lists", {}, 3},
    };
    for (const auto& c : cases) {
        auto o = words(c.list);
        o.remaining = c.remaining;
        o.level = 125;
        PuzzleWorld w(std::move(o));
        ASSERT_TRUE(w.world().frontAlert()) << c.name;
        EXPECT_EQ(w.world().frontAlert()->title(), "Congratulations!");
        EXPECT_TRUE(w.keys().empty());
        EXPECT_EQ(w.slot(0), nullptr);
        w.world().alert(0);
        EXPECT_TRUE(w.puzzle());
        EXPECT_EQ(w.prefs().integerForKey("gamelevel_qmo"), 125);
    }
}

// With no letters to enter, nothing typed would already match the answer. Tapping all the keys
// must therefore neither advance the level nor leave the screen.
TEST(PuzzleScreen, AnEmptyAnswerIsNeverSolved) {
    auto o = words({"", "dog"});
    PuzzleWorld w(std::move(o));
    for (const auto& key : w.keys()) w.world().tap(std::to_string(key->tag()));
    EXPECT_EQ(w.prefs().integerForKey("gamelevel_qmo"), 1);
    EXPECT_TRUE(w.puzzle());
}
