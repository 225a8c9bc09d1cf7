/*
 * Shows the solved word after a right answer and leads on to the next puzzle. The puzzle screen
 * stores the word under `answer` before it pushes this screen; once the view loads, the word is
 * read back and split into letters, and each one slides and wobbles into place on a label already
 * in the view, found by tag. The level number is refreshed at each appearance. Leaving pops back
 * to the puzzle screen, or raises the all-levels alert once the last level is reached.
 */
#include "questions.h"

#include "AllLevelsAlert.h"
#include "PuzzleLayout.h"
#include "PuzzleScreenViews.h"
#include "Utf8.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/Random.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "progress/DataManager.h"

using platform::Animation;
using platform::Rect;
using platform::Transform;
using platform::View;

namespace {

constexpr double kWobbleRadians = 0.034906585; // 2 degrees
// The first level at which `back` no longer pops: 124 still returns to the puzzle screen, 125
// brings the alert and stays here.
constexpr int kLastLevel = 125;

bool tallPhone() { return platform::isPhone() && platform::Screen::mainBounds().height == 568; }

PuzzleLayout currentLayout() {
    if (platform::isTablet()) return PuzzleLayout::Tablet;
    return tallPhone() ? PuzzleLayout::TallPhone : PuzzleLayout::Phone;
}

} // namespace

questions::questions(std::string nibName) : ViewController(std::move(nibName)) {
    outlet("image", image);
    outlet("challengefriendlabel", challengefriendlabel);
    weakOutlet("thewordwas", thewordwas);
    weakOutlet("background", background);
    weakOutlet("continueButton", continueButton);
    // Both spellings, with and without the colon, lead to the same method.
    for (const char* name : {"back:", "back"}) action(name, [this](View* sender) { back(sender); });
    for (const char* name : {"test:", "test"}) action(name, [this](View* sender) { test(sender); });
}

void questions::viewDidLoad() {
    Setup_Screen_For_IPhone5();
    platform::Preferences::standard().setBool("firstscreen_qmt", true);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, true);

    // The remainder is 0 to 4, so the picture is one of reward1.png to reward5.png.
    const auto reward = platform::RandomSource::system().next() % 5;
    if (image) image->setImage(platform::Image::named("reward" + std::to_string(reward + 1) + ".png"));
    showLetters();
}

void questions::showLetters() {
    const auto letters = utf8Characters(platform::Preferences::standard().stringForKey("answer").value_or(""));
    const int length = static_cast<int>(letters.size());
    // Only every second character is shown. A stored text of 5 characters gives i = 0, 2, 4 and k
    // = 0, 1, 2, hence labels 300 to 302, while the x position is worked out from the full length
    // 5. A missing answer shows nothing.
    for (int i = 0, k = 0; i < length; i += 2, ++k)
        doanimate(letters[i], static_cast<int>(solvedLetterX(currentLayout(), length, k)), 300 + k);
}

void questions::doanimate(const std::string& letter, int x, int tag) {
    lbl = std::dynamic_pointer_cast<platform::Label>(view()->viewWithTag(tag));
    if (!lbl) return;
    lbl->setText(letter);
    Rect target = lbl->frame();
    target.x = x;
    target.y = solvedLetterY(currentLayout());

    // `lbl` is overwritten by the next letter's call, so the animation keeps its own pointer.
    auto label = lbl;
    Animation::animate(1.5, 0, [label, target] { label->setFrame(target); }, {},
                       platform::AnimationCurve::EaseInOut, true);

    // Set outside the animation, this is the tilt the wobble starts from; it swings to the
    // opposite one and back.
    label->setTransform(Transform::rotation(-kWobbleRadians));
    Animation::begin("wobble", label);
    Animation::setRepeatAutoreverses(true);
    Animation::setRepeatCount(10);
    Animation::setDuration(0.2);
    std::weak_ptr<questions> weak = std::static_pointer_cast<questions>(shared_from_this());
    std::weak_ptr<platform::Label> weakLabel = label;
    Animation::setDelegate(shared_from_this(), [weak, weakLabel](const std::string& id, bool finished) {
        auto self = weak.lock();
        auto wobbling = weakLabel.lock();
        if (self && wobbling) self->wobbleEnded_finished_context(id, finished, wobbling.get());
    });
    label->setTransform(Transform::rotation(kWobbleRadians));
    Animation::commit();
}

void questions::wobbleEnded_finished_context(const std::string&, bool finished, View* context) {
    // Without this the label would stay tilted after the last swing.
    if (finished && context) context->setTransform(Transform::identity());
}

void questions::viewWillAppear(bool) {
    const int level = DataManager::DataManagerSharedInstance().levels_qmo();
    if (challengefriendlabel)
        challengefriendlabel->setText(platform::localizedString("Level number is:") + std::to_string(level));
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
}

void questions::back(View*) {
    if (DataManager::DataManagerSharedInstance().levels_qmo() < kLastLevel) {
        if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
        return;
    }
    showAllLevelsAlert();
}

void questions::test(View*) {}

void questions::Setup_Screen_For_IPhone5() {
    if (!tallPhone()) return;
    using puzzleviews::adjustFrame;
    adjustFrame(view(), [](Rect& f) { f.y = 0; f.height = 548; });
    adjustFrame(background.lock(), [](Rect& f) { f.y = 0; f.height = 548; });
    // These shifts add to the current frame, so a second call on the same view would move both
    // again.
    adjustFrame(continueButton.lock(), [](Rect& f) { f.y += 55; });
    adjustFrame(thewordwas.lock(), [](Rect& f) { f.y += 25; });
}

bool questions::shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation o) {
    return o == platform::InterfaceOrientation::Portrait || o == platform::InterfaceOrientation::PortraitUpsideDown;
}

void questions::viewDidUnload() {
    thewordwas.reset();
    background.reset();
    continueButton.reset();
}
