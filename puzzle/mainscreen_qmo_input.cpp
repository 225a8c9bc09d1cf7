// Letter input on the puzzle screen: keys fly into the slots and back, a full row is checked,
// a wrong answer is shown for a second and a right one moves the game to the next level.
#include "mainscreen_qmo.h"

#include "PlaceholderLetters.h"
#include "SupportedLanguages.h"
#include "questions.h"

#include "platform/foundation/Preferences.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "progress/DataManager.h"

#include <cmath>
#include <numbers>

using platform::Animation;
using platform::Button;
using platform::Rect;
using platform::Transform;

namespace {

Rect truncated(Rect r) { return {std::trunc(r.x), std::trunc(r.y), std::trunc(r.width), std::trunc(r.height)}; }

} // namespace

// Two half-second animations, the second begun as soon as the first is committed: the key
// turns half a turn, then a whole one, while it moves to `frame`. The frame alone sizes the
// key (a view's transform here scales what its frame covers), so the turn carries no scale
// and a placed key covers its slot exactly.
void mainscreen_qmo::flyKey(Button& key, Rect frame, double firstTurn) {
    for (double turn : {firstTurn, 2 * firstTurn}) {
        Animation::begin();
        Animation::setDuration(0.5);
        Animation::setCurve(platform::AnimationCurve::EaseInOut);
        Animation::setDelegate(shared_from_this());
        key.setTransform(Transform::rotation(turn));
        key.setFrame(frame);
        Animation::commit();
    }
}

void mainscreen_qmo::letterPushed(Button& sender) {
    if (solved_ || noPuzzleLeft_) return;
    const auto where = keyPlace(layout(), sender.frame().y);
    const double step = slotStep(layout(), ans);

    if (where == KeyPlace::Keyboard && anscount1 < ans) {
        correctanswercheck.push_back(sender.title());
        returnplace.push_back(truncated(sender.frame()));
        SelectedButtonsArray.push_back(std::static_pointer_cast<Button>(sender.shared_from_this()));
        const double size = slotSize(layout());
        flyKey(sender, {static_cast<double>(anscount), slotY(layout()), size, size}, std::numbers::pi);
        view()->bringSubviewToFront(sender);
        anscount += static_cast<int>(step);
        anscount1 += 1;
    } else if (where == KeyPlace::Slot && anscount1 >= 1 && !SelectedButtonsArray.empty()) {
        if (sender.tag() != SelectedButtonsArray.back()->tag()) {
            // Taking back a letter from the middle of the word sends the whole word home.
            removePushed(this);
            return;
        }
        flyKey(sender, returnplace.back(), -std::numbers::pi);
        anscount -= static_cast<int>(step);
        anscount1 -= 1;
        SelectedButtonsArray.pop_back();
        returnplace.pop_back();
        correctanswercheck.pop_back();
    }

    // An empty answer has no slots to fill and can never be solved.
    if (ans > 0 && anscount1 == ans) {
        std::string typed;
        for (int k = 0; k < ans; ++k) typed += correctanswercheck[k];
        if (typed == namestring_otherlang)
            rightAnswer();
        else
            showWrongAnswer();
    }
}

void mainscreen_qmo::removePushed(platform::ViewController*) {
    const double step = slotStep(layout(), ans);
    for (int k = std::min<int>(anscount1, static_cast<int>(SelectedButtonsArray.size())) - 1; k >= 0; --k) {
        flyKey(*SelectedButtonsArray[k], returnplace[k], -std::numbers::pi);
        anscount -= static_cast<int>(step);
        anscount1 -= 1;
    }
    SelectedButtonsArray.clear();
    returnplace.clear();
    correctanswercheck.clear();
}

void mainscreen_qmo::setSlotsHidden(bool hidden) {
    for (int tag = 5; tag <= 4 + ans; ++tag)
        if (auto slot = slotView(tag)) slot->setHidden(hidden);
}

void mainscreen_qmo::showWrongAnswer() {
    if (answerwrong) {
        answerwrong->setHidden(false);
        if (auto parent = answerwrong->superview()) parent->bringSubviewToFront(*answerwrong);
    }
    setSlotsHidden(true);
    removePushed(this);
    platform::performAfterDelay(std::static_pointer_cast<mainscreen_qmo>(shared_from_this()), 1.0,
                                &mainscreen_qmo::hideWrong);
}

void mainscreen_qmo::hideWrong() {
    if (answerwrong) answerwrong->setHidden(true);
    setSlotsHidden(false);
}

void mainscreen_qmo::rightAnswer() {
    // Counted once: every later tap on this screen is ignored.
    solved_ = true;
    auto& store = DataManager::DataManagerSharedInstance();
    auto& prefs = platform::Preferences::standard();

    if (store.totalquestions_qmo() == 1 && prefs.integerForKey("update_qmo") == 0) store.updateList();
    store.setLevels_qmo(1);
    for (const auto& language : supportedLanguages()) {
        auto& list = (store.*language.list)();
        if (questionpicked1 >= 0 && questionpicked1 < static_cast<int>(list.size()))
            list.erase(list.begin() + questionpicked1);
        prefs.setStringArray(language.listKey, list);
    }
    store.setTotalquestions_qmo(1);
    store.setCoins(3);
    prefs.setString("answer", solvedWordText(namestring_otherlang, deviceLanguage().code));
    prefs.setBool("firstscreen_qmo", true);
    chkanswer();
}

void mainscreen_qmo::chkanswer() {
    secondview1 = true;
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<questions>("questions"), true);
}
