// Buying hints on the puzzle screen and what each one does to the level.
#include "PuzzleWorld.h"

#include "puzzle/LetterKeys.h"
#include "puzzle/PuzzleLayout.h"

#include "platform/services/Analytics.h"
#include "platform/ui/AlertView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

using platform::DeviceKind;

namespace {

const platform::Color kGreen{0, 1, 0, 1};

std::vector<std::string> events() { return platform::Analytics::shared().loggedEvents(); }

long count(const std::vector<std::string>& list, const std::string& item) {
    return std::count(list.begin(), list.end(), item);
}

PuzzleLayout layoutOf(DeviceKind device) {
    return device == DeviceKind::Tablet ? PuzzleLayout::Tablet
           : device == DeviceKind::Tall ? PuzzleLayout::TallPhone
                                        : PuzzleLayout::Phone;
}

// Every letter of `word` is among the keys, fillers are distinct and none is an answer letter.
void expectAnswerAndDistinctFillers(const std::vector<std::string>& titles, const std::string& word) {
    // A multiset keeps repeated letters apart, so a word with two l's needs two l keys. Erasing
    // through the iterator removes one copy, and what is left at the end is the fillers.
    std::multiset<std::string> rest(titles.begin(), titles.end());
    for (char c : word) {
        auto at = rest.find(std::string(1, c));
        ASSERT_NE(at, rest.end()) << "no key " << c;
        rest.erase(at);
    }
    const std::set<std::string> fillers(rest.begin(), rest.end());
    EXPECT_EQ(fillers.size(), rest.size()) << "fillers repeat";
    for (const auto& filler : fillers) EXPECT_EQ(word.find(filler), std::string::npos) << filler;
}

// The labels that show a revealed letter, by answer position.
std::map<int, std::string> revealed(mainscreen_qmo& s) {
    std::map<int, std::string> shown;
    for (int p = 0; p < 12; ++p) {
        auto label = std::dynamic_pointer_cast<platform::Label>(s.view()->viewWithTag(105 + p));
        if (label && !label->text().empty()) shown[p] = label->text();
    }
    return shown;
}

} // namespace

// Each way to each hint, with a balance of exactly the cost and one coin short.
TEST(Hints, ABalanceOfTheCostBuysAndOneCoinShortOffersTheShop) {
    struct Route {
        std::vector<const char*> taps;
        int cost;
        const char* shortOfCoins;
        std::size_t keysAfter;
    };
    // The first two routes use buttons on the puzzle screen itself, the others go through the
    // panel. For "cat" the 15 keys stay 15 after a reveal or a shuffle, drop to 10 after one
    // removal and to 3 when the word is bought.
    const Route routes[] = {
        {{"revealletterbtn"}, 60, "You dont have enough coins to Reveal a Letter!", 15},
        {{"removesomeletterbtn"}, 90, "You dont have enough coins to Remove some Letters!", 10},
        {{"takehint", "revealLetterbutton"}, 60, "You dont have enough coins to Reveal a Letter!", 15},
        {{"takehint", "removeSomeLetterButton"}, 90, "You dont have enough coins to Remove some Letters!", 10},
        {{"takehint", "shuffleButton"}, 135, "You dont have enough coins to Shuffle Letters!", 15},
        {{"takehint", "revealWordButton"}, 195, "You dont have enough coins to Reveal the Word!", 3},
    };
    for (const auto& r : routes) {
        // For a cost of 60 this runs with 60 coins, which leaves 0, and with 59, which buys
        // nothing.
        for (int balance : {r.cost, r.cost - 1}) {
            SCOPED_TRACE(std::string(r.taps.back()) + " with " + std::to_string(balance));
            auto o = words({"cat", "dog"});
            o.coins = balance;
            PuzzleWorld w(std::move(o));
            auto* s = w.puzzle();
            // Whether the purchase succeeds or not, the panel must end up hidden and the pending
            // hint number must be back at 0. Otherwise the next appearance of the screen would
            // apply a hint again or one that was not paid for.
            const auto buy = [&] {
                for (const char* id : r.taps) w.world().tap(id);
                EXPECT_TRUE(s->takehintview->isHidden());
                EXPECT_EQ(w.prefs().integerForKey("hintnumber_qmo"), 0);
            };
            buy();
            if (balance == r.cost) {
                EXPECT_TRUE(w.alertText().empty());
                EXPECT_EQ(w.coins(), 0);
                EXPECT_EQ(s->barcoinlabel->text(), "0");
                EXPECT_EQ(w.keys().size(), r.keysAfter);
                continue;
            }
            // The alert reads as title and message joined by a slash, followed by the button
            // titles in index order.
            EXPECT_EQ(w.alertText(),
                      (std::vector<std::string>{std::string(r.shortOfCoins) + " / Please buy coins", "Cancel", "Buy Coins"}));
            EXPECT_EQ(w.world().frontAlert()->tag(), 0);
            EXPECT_EQ(w.coins(), balance);
            EXPECT_EQ(s->barcoinlabel->text(), std::to_string(balance));
            EXPECT_EQ(w.keys().size(), 15u);

            w.world().alert(0); // "Cancel" leaves the screen as it was
            w.world().wait(500);
            EXPECT_EQ(w.puzzle(), s);
            EXPECT_TRUE(w.alertText().empty());

            // The first alert was cancelled, so the hint is tried again to bring up a second one
            // for the other button.
            buy();
            w.world().alert(1); // "Buy Coins"
            w.world().wait(500);
            EXPECT_STREQ(w.nav().topViewController()->className(), "inappclasses");
            EXPECT_EQ(w.coins(), balance) << "the hint is not bought by itself";
        }
    }
}

TEST(Hints, ThePanelOpensInFrontAndCancelDropsAStaleHint) {
    PuzzleWorld w(words({"cat", "dog"}));
    auto* s = w.puzzle();
    EXPECT_TRUE(s->takehintview->isHidden());
    w.world().tap("takehint");
    EXPECT_FALSE(s->takehintview->isHidden());
    // The last subview is drawn in front, so the panel covers the keys and slots.
    EXPECT_EQ(s->view()->subviews().back(), s->takehintview);

    const auto keysBefore = w.keyTitles();
    // Writes a pending hint by hand, as if one had been chosen earlier. Cancel must set it to 0,
    // because viewWillAppear applies whatever number it finds. The unchanged keys and the 200
    // coins show that nothing was applied or charged.
    w.prefs().setInteger("hintnumber_qmo", 3);
    w.world().tap("cancelButton");
    EXPECT_TRUE(s->takehintview->isHidden());
    EXPECT_EQ(w.prefs().integerForKey("hintnumber_qmo"), 0);
    s->viewWillAppear(false);
    EXPECT_EQ(w.keyTitles(), keysBefore);
    EXPECT_EQ(w.coins(), 200);
}

TEST(Hints, PanelButtonsWithAnyOtherTagBuyTheWord) {
    for (int tag : {4, 5, 0}) {
        PuzzleWorld w(words({"cat", "dog"}));
        platform::View sender;
        sender.setTag(tag);
        // The handler is called directly with a view that carries the tag. The world starts with
        // 200 coins and the word costs 195, which leaves 5.
        w.puzzle()->takehint(&sender);
        EXPECT_EQ(w.coins(), 5) << tag;
        EXPECT_EQ(w.keyTitles(), (std::vector<std::string>{"c", "a", "t"})) << tag;
    }
}

TEST(Hints, RevealALetterShowsEachPositionOnceThenRefundsTheRefusedOne) {
    auto o = words({"plant", "dog"});
    o.coins = 1000;
    PuzzleWorld w(std::move(o));
    auto* s = w.puzzle();
    const std::string answer = "plant";
    // Five reveals cover the five positions of "plant" in an order the test does not assume. The
    // sixth finds none left and is refused. With 1000 coins the balance goes down to 700 and is
    // 700 again after the refusal.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("reveal " + std::to_string(n));
        // Letters standing in the slots go back to the keys first, also when refused.
        w.type("p");
        const int before = w.coins();
        w.world().tap("revealletterbtn");
        EXPECT_EQ(s->anscount1, 0);
        // The x of the next free slot is back at the start of the five-letter row, which matches
        // the empty slot count above.
        EXPECT_EQ(s->anscount, 82);
        EXPECT_EQ(w.prefs().integerForKey("hintnumber_qmo"), 0);
        // The event is logged for the refused sixth try as well, so the count follows the taps and
        // not the letters shown.
        EXPECT_EQ(count(events(), "Reveal Letter hint taken."), n);
        const auto shown = revealed(*s);
        if (n <= 5) {
            EXPECT_EQ(w.coins(), before - 60);
            ASSERT_EQ(shown.size(), static_cast<std::size_t>(n));
            EXPECT_EQ(s->revealletterarray.size(), static_cast<std::size_t>(n));
            // The newest position is at the back of the array. The answer is lower case while the
            // label shows upper case, hence the toupper.
            const int p = s->revealletterarray.back();
            EXPECT_EQ(shown.at(p), std::string(1, static_cast<char>(std::toupper(answer[p]))));
            auto label = s->view()->viewWithTag(105 + p);
            EXPECT_EQ(std::static_pointer_cast<platform::Label>(label)->textColor(), kGreen);
            EXPECT_EQ(s->view()->subviews().back(), label) << "in front of the slots and keys";
            continue;
        }
        EXPECT_EQ(w.alertText(), (std::vector<std::string>{
                                     "You have already revealed all the letters! / You may use other options", "Cancel"}));
        EXPECT_EQ(w.coins(), before);
        EXPECT_EQ(s->barcoinlabel->text(), std::to_string(before));
        EXPECT_EQ(shown.size(), 5u);
        w.world().alert(0);
        w.world().wait(500);
        EXPECT_EQ(w.puzzle(), s);
    }
}

TEST(Hints, ARevealedLetterIsShownAsTheGameLanguageWritesIt) {
    struct Case { const char* language; const char* entry; const char* shown; };
    // An entry repeats one symbol, so the expected letter is the same whichever position is drawn.
    // "***" gives different letters in German and Russian, which shows that the game language
    // decides how a symbol is written.
    const Case cases[] = {{"fr", "@@@", "\u00c8"}, {"de", "***", "\u00d6"}, {"ru", "***", "\u0427"}, {"en", "zzz", "Z"}};
    for (const auto& c : cases) {
        auto o = words({"xyz", "dog"});
        o.language = c.language;
        o.deviceList = {c.entry, "dog"};
        PuzzleWorld w(std::move(o));
        w.world().tap("revealletterbtn");
        const auto shown = revealed(*w.puzzle());
        ASSERT_EQ(shown.size(), 1u) << c.entry;
        EXPECT_EQ(shown.begin()->second, c.shown) << c.language;
    }
}

// Every use of "remove some letters" on a fresh level until the first refused one.
TEST(Hints, RemoveSomeLettersTakesKeysAwayUntilTooFewWouldBeLeftThenRefunds) {
    struct Case { int length; std::vector<std::size_t> keysAfterEachUse; };
    // With three letters the keys go from 15 to 10 to 5, and the third use is refused. With twelve
    // letters three uses take one key each, down to the 12 answer letters with no filler left.
    const Case cases[] = {
        {3, {10, 5}},  {4, {11, 7}},     {5, {11}},      {6, {10}},      {7, {12, 9}},
        {8, {12, 9}},  {9, {13, 11, 9}}, {10, {13, 11}}, {11, {13, 11}}, {12, {14, 13, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        // The letters of the word are all different, so the key count splits plainly into answer
        // letters and fillers.
        const std::string word = std::string("abcdefghijkl").substr(0, c.length);
        auto o = words({word, "dog"});
        o.coins = 1000;
        PuzzleWorld w(std::move(o));
        auto* s = w.puzzle();
        for (std::size_t use = 0; use < c.keysAfterEachUse.size(); ++use) {
            w.world().tap("removesomeletterbtn");
            EXPECT_EQ(w.keys().size(), c.keysAfterEachUse[use]);
            expectAnswerAndDistinctFillers(w.keyTitles(), word);
        }
        // The counter holds the total taken away since the level began, for example 15 - 5 = 10
        // for three letters. It is checked again after the refusal, which must not raise it.
        EXPECT_EQ(s->showhowmanyletters1, 15 - static_cast<int>(c.keysAfterEachUse.back()));
        const auto keysBefore = w.keyTitles();
        const int coinsBefore = w.coins();
        w.world().tap("removesomeletterbtn");
        EXPECT_EQ(w.alertText(), (std::vector<std::string>{
                                     "You Can not avail remove some letters this time. / Instead use Reaveal Answer",
                                     "Cancel"}));
        EXPECT_EQ(w.keyTitles(), keysBefore);
        EXPECT_EQ(w.coins(), coinsBefore);
        EXPECT_EQ(s->barcoinlabel->text(), std::to_string(coinsBefore));
        EXPECT_EQ(s->showhowmanyletters1, 15 - static_cast<int>(c.keysAfterEachUse.back()));
        // Unlike a refused reveal, a refused removal logs no event, so the count equals the uses
        // that worked.
        EXPECT_EQ(count(events(), "Remove Some Letter hint taken."), static_cast<long>(c.keysAfterEachUse.size()));
        EXPECT_EQ(w.prefs().integerForKey("hintnumber_qmo"), 0);
    }
}

// The rebuilds deal their keys anew: placed letters go home, revealed letters stay.
TEST(Hints, RebuildsDealFreshKeysInTheirColumnsOnEveryDevice) {
    struct Case {
        const char* name;
        DeviceKind device;
        std::string word;
        int removalsFirst;
        const char* hintButton;
        std::size_t keys;
        double tabletX;
        bool answerOrder;
    };
    // A shuffle keeps the number of keys that earlier removals left, so two removals on "cat" make
    // it deal 5 and not 15. Buying the word deals just its 8 letters, with or without a removal
    // before. On the tablet the keys start at 70 after a shuffle or the word, but at 30 after a
    // removal.
    const Case cases[] = {
        {"shuffle after two removals", DeviceKind::Phone, "cat", 2, "shuffleButton", 5, 0, false},
        {"shuffle", DeviceKind::Tall, "cat", 0, "shuffleButton", 15, 0, false},
        {"shuffle", DeviceKind::Tablet, "cat", 0, "shuffleButton", 15, 70, false},
        {"shuffle after a removal", DeviceKind::Tablet, "cat", 1, "shuffleButton", 10, 70, false},
        {"removal", DeviceKind::Tablet, "cat", 0, "removeSomeLetterButton", 10, 30, false},
        {"word", DeviceKind::Phone, "absolute", 0, "revealWordButton", 8, 0, true},
        {"word", DeviceKind::Tall, "absolute", 0, "revealWordButton", 8, 0, true},
        {"word after a removal", DeviceKind::Tablet, "absolute", 1, "revealWordButton", 8, 70, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(static_cast<int>(c.device)));
        auto o = words({c.word, "dog"}, c.device);
        o.coins = 2000;
        PuzzleWorld w(std::move(o));
        auto* s = w.puzzle();
        // The order of this setup matters. The removals come first, then one letter is revealed
        // and two are placed, so that the rebuild below has both a label to keep and placed
        // letters to send home.
        for (int i = 0; i < c.removalsFirst; ++i) w.world().tap("removesomeletterbtn");
        w.world().tap("revealletterbtn");
        const auto shown = revealed(*s);
        w.type(c.word.substr(0, 2));
        // Taken after the setup purchases, so the comparison at the end counts just the events of
        // the hint under test.
        const auto eventsBefore = events();

        w.world().tap("takehint");
        w.world().tap(c.hintButton);
        const auto layout = layoutOf(c.device);
        const auto keys = w.keys();
        ASSERT_EQ(keys.size(), c.keys);
        // Frame and tag are checked by index, so the keys must also be listed in the order of
        // their places.
        for (std::size_t k = 0; k < keys.size(); ++k) {
            EXPECT_EQ(keys[k]->frame(), keyFrame(layout, static_cast<int>(k), c.tabletX)) << k;
            EXPECT_EQ(keys[k]->tag(), keyTag(static_cast<int>(k)));
        }
        if (c.answerOrder) {
            EXPECT_EQ(w.keyTitles(), letterkeys::answerLetters(c.word));
        } else {
            expectAnswerAndDistinctFillers(w.keyTitles(), c.word);
        }
        EXPECT_EQ(s->anscount1, 0);
        EXPECT_TRUE(s->SelectedButtonsArray.empty());
        // With no letter placed, the next one must land in the first slot of the row for this word
        // length.
        EXPECT_EQ(s->anscount, slotRow(layout, static_cast<int>(c.word.size()))->startX);
        EXPECT_EQ(revealed(*s), shown);
        EXPECT_EQ(w.prefs().integerForKey("hintnumber_qmo"), 0);
        const bool removal = std::string(c.hintButton) == "removeSomeLetterButton";
        EXPECT_EQ(events().size(), eventsBefore.size() + (removal ? 1 : 0)) << "only removals are counted";
    }
}

// Buying the word leaves 8 keys, and the shuffle after it goes back to 15, whereas a shuffle after
// removals keeps the smaller count.
TEST(Hints, AShuffleAfterTheWordDealsAFullKeyboardAgain) {
    auto o = words({"absolute", "dog"});
    o.coins = 1000;
    PuzzleWorld w(std::move(o));
    w.world().tap("takehint");
    w.world().tap("revealWordButton");
    w.world().tap("takehint");
    w.world().tap("shuffleButton");
    EXPECT_EQ(w.keys().size(), 15u);
    expectAnswerAndDistinctFillers(w.keyTitles(), "absolute");
    // Typing the word to the end shows that the new keys work, since solving it moves the game
    // from level 1 to 2.
    w.type("absolute");
    EXPECT_EQ(w.prefs().integerForKey("gamelevel_qmo"), 2);
}

TEST(Hints, RebuildsDealTheGameLanguagesLetters) {
    for (const char* button : {"removeSomeLetterButton", "shuffleButton", "revealWordButton"}) {
        auto o = words({"cat", "dog"});
        o.language = "ru";
        // The device language entry differs from the English "cat", so keys dealt from the English
        // word would fail the check. The key titles are compared with the symbols of the entry,
        // not with the Russian letters they are shown as.
        o.deviceList = {"073", "dog"};
        PuzzleWorld w(std::move(o));
        w.world().tap("takehint");
        w.world().tap(button);
        expectAnswerAndDistinctFillers(w.keyTitles(), "073");
        w.type("073");
        EXPECT_EQ(w.prefs().integerForKey("gamelevel_qmo"), 2) << button;
    }
}

// A hint paid for but not applied (the program ended in between) is applied when the next
// puzzle screen appears; nothing pending changes nothing.
TEST(Hints, APendingHintIsAppliedWhenTheScreenAppears) {
    struct Case { int pending; std::size_t revealedLetters; std::vector<std::string> keys; };
    // An empty key list means that the full 15 keys are expected. Pending 1 reveals a letter and
    // leaves the keys alone, while pending 4 leaves the answer's keys in order.
    const Case cases[] = {{0, 0, {}}, {1, 1, {}}, {4, 0, {"c", "a", "t"}}};
    for (const auto& c : cases) {
        PuzzleWorld w(words({"cat", "dog"}));
        // The number has to be stored before the new screen is pushed, because it is read when
        // that screen appears.
        w.prefs().setInteger("hintnumber_qmo", c.pending);
        w.nav().pushViewController(std::make_shared<mainscreen_qmo>(), false);
        auto* s = w.puzzle();
        EXPECT_EQ(revealed(*s).size(), c.revealedLetters) << c.pending;
        if (c.keys.empty()) {
            EXPECT_EQ(w.keys().size(), 15u) << c.pending;
        } else {
            EXPECT_EQ(w.keyTitles(), c.keys) << c.pending;
        }
        EXPECT_EQ(w.prefs().integerForKey("hintnumber_qmo"), 0);
        EXPECT_EQ(w.coins(), 200) << "paid for already";
    }
}

TEST(Hints, WithNoPuzzleLeftNoHintIsSold) {
    auto o = words({"cat"});
    o.remaining = 0;
    o.level = 125;
    PuzzleWorld w(std::move(o));
    // Closes the alert that is up when the game starts with no puzzle left.
    w.world().alert(0);
    w.world().tap("revealletterbtn");
    // 200 coins would pay for either hint, so the unchanged balance shows that the missing puzzle
    // stops the sale and not a lack of money. No shop alert appears either.
    w.puzzle()->takehint(w.puzzle()->revealWordButton.get());
    EXPECT_EQ(w.coins(), 200);
    EXPECT_TRUE(w.keys().empty());
    EXPECT_TRUE(w.alertText().empty());
}
