// Hints on the puzzle screen: buying one for coins, then applying it to the level. A bought hint
// waits under `hintnumber_qmo` until it is applied, so one paid for just before the program
// ended is applied the next time a puzzle screen appears.
#include "mainscreen_qmo.h"

#include "HintRules.h"
#include "PlaceholderLetters.h"
#include "SupportedLanguages.h"
#include "Utf8.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Preferences.h"
#include "platform/services/Analytics.h"
#include "progress/DataManager.h"

using hints::Hint;
using platform::localizedString;

namespace {

constexpr const char* kPendingHint = "hintnumber_qmo";
// The upload prompt of the sharing actions answers its own buttons.
constexpr int kUploadPromptTag = 100;
// Keys a rebuild lays out on the tablet start at these x values; hints 3 and 4 deal theirs
// further right than the level set-up and hint 2 do.
constexpr double kTabletKeysX = 30;
constexpr double kTabletKeysXShuffled = 70;

platform::Preferences& prefs() { return platform::Preferences::standard(); }
int balance() { return DataManager::DataManagerSharedInstance().coins(); }
// Hint costs and refunds are written as the new balance.
void writeBalance(int coins) { prefs().setInteger("totalcoins", coins); }

} // namespace

void mainscreen_qmo::revealletterPushed() { buyHint(Hint::RevealLetter); }
void mainscreen_qmo::removesomeletterPushed() { buyHint(Hint::RemoveLetters); }

void mainscreen_qmo::takehint(platform::View* sender) {
    buyHint(hints::hintForPanelTag(sender ? sender->tag() : 0));
    if (takehintview) takehintview->setHidden(true);
}

void mainscreen_qmo::takehintPushed(platform::View*) {
    if (!takehintview) return;
    takehintview->setHidden(false);
    if (auto* parent = takehintview->superview()) parent->bringSubviewToFront(*takehintview);
}

void mainscreen_qmo::cancel1(platform::View*) {
    prefs().setInteger(kPendingHint, 0);
    if (takehintview) takehintview->setHidden(true);
}

void mainscreen_qmo::buyHint(Hint hint) {
    // With nothing left to play a hint would buy nothing.
    if (noPuzzleLeft_) return;
    const auto& kind = hints::hintKind(hint);
    prefs().setInteger(kPendingHint, 0);
    const int coins = balance();
    if (coins >= kind.cost) {
        writeBalance(coins - kind.cost);
        prefs().setInteger(kPendingHint, hints::hintNumber(hint));
        reloadhint();
        reloadCoins();
        return;
    }
    showHintAlert(kind.shortOfCoins, "Please buy coins", true);
}

void mainscreen_qmo::showHintAlert(const std::string& title, const std::string& message, bool offerCoins) {
    std::vector<std::string> others;
    if (offerCoins) others.push_back(localizedString("Buy Coins"));
    auto alert = std::make_shared<platform::AlertView>(localizedString(title), localizedString(message),
                                                       std::static_pointer_cast<mainscreen_qmo>(shared_from_this()),
                                                       localizedString("Cancel"), std::move(others));
    alert->show();
}

void mainscreen_qmo::alertView_clickedButtonAtIndex(platform::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() == kUploadPromptTag) return;
    // Only the not-enough-coins alerts have a second button: "Buy Coins".
    if (buttonIndex == 1) InappPushed(nullptr);
}

void mainscreen_qmo::reloadhint() {
    const auto hint = hints::hintFromNumber(prefs().integerForKey(kPendingHint));
    // Without a puzzle there is no answer to deal; the hint waits for a screen that has one.
    if (!hint || noPuzzleLeft_) return;
    switch (*hint) {
    case Hint::RevealLetter:
        revealLetter();
        prefs().setInteger(kPendingHint, 0);
        break;
    case Hint::RemoveLetters:
        prefs().setInteger(kPendingHint, 0);
        removeSomeLetters();
        break;
    case Hint::Shuffle:
        prefs().setInteger(kPendingHint, 0);
        clearLetterKeys();
        rebuildLetterKeys(hints::keysLeft(showhowmanyletters1), kTabletKeysXShuffled);
        break;
    case Hint::RevealWord:
        prefs().setInteger(kPendingHint, 0);
        clearLetterKeys();
        dealAnswerKeys();
        break;
    }
}

void mainscreen_qmo::revealLetter() {
    platform::Analytics::shared().logEvent("Reveal Letter hint taken.");
    removePushed(this);
    const auto position = hints::revealPosition(hintanswerlength, revealletterarray, platform::RandomSource::system());
    if (!position) {
        showHintAlert("You have already revealed all the letters!", "You may use other options", false);
        refund(Hint::RevealLetter);
        return;
    }
    const int p = *position;
    revealletterarray.push_back(p);
    const auto letters = utf8Characters(hintanswer);
    const auto labels = hintLabels();
    if (p >= static_cast<int>(letters.size()) || p >= static_cast<int>(labels.size()) || !*labels[p]) return;
    auto& label = *labels[p];
    label->setTextColor(platform::Color{0, 1, 0, 1});
    label->setText(displayLetter(letters[p], deviceLanguage().code));
    // Added again: in front of the slots and the keys.
    view()->addSubview(label);
}

void mainscreen_qmo::removeSomeLetters() {
    const auto removal = hints::removeSomeLetters(ans, showhowmanyletters1);
    if (!removal.accepted) {
        showHintAlert("You Can not avail remove some letters this time.", "Instead use Reaveal Answer", false);
        refund(Hint::RemoveLetters);
        return;
    }
    showhowmanyletters1 = removal.removed;
    platform::Analytics::shared().logEvent("Remove Some Letter hint taken.");
    clearLetterKeys();
    rebuildLetterKeys(hints::keysLeft(showhowmanyletters1), kTabletKeysX);
}

void mainscreen_qmo::refund(Hint hint) {
    writeBalance(balance() + hints::hintKind(hint).cost);
    reloadCoins();
}

void mainscreen_qmo::clearLetterKeys() {
    const auto subviews = view()->subviews();
    for (const auto& v : subviews)
        if (isKeyTag(v->tag())) v->removeFromSuperview();
    removePushed(this);
}

void mainscreen_qmo::rebuildLetterKeys(int count, double tabletFirstX) {
    buildLetterKeys(count, KeyOrder::Shuffled, tabletFirstX);
}

void mainscreen_qmo::dealAnswerKeys() {
    buildLetterKeys(static_cast<int>(utf8Characters(namestring_otherlang).size()), KeyOrder::AnswerOrder,
                    kTabletKeysXShuffled);
}

std::string mainscreen_qmo::revealhint(int position, const std::string& word) {
    // As many letters as the English answer has, and no more than the word has.
    const auto letters = utf8Characters(word);
    const auto count = std::min(letters.size(), utf8Characters(namestring).size());
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += static_cast<int>(i) == position ? std::string(" ") : letters[i];
    return out;
}
