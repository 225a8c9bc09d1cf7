// The puzzle screen's ways out (home, coin shop) and the picture zoom.
#include "mainscreen_qmo.h"

#include "platform/foundation/Preferences.h"
#include "platform/ui/Animation.h"
#include "store/inappclasses.h"

using platform::Animation;
using platform::Button;
using platform::Transform;

namespace {

// The level is left unfinished: the next set-up shows the same puzzle again.
void markLevelLeft() { platform::Preferences::standard().setBool("homeqmo", true); }

} // namespace

void mainscreen_qmo::homebuttonpushed() {
    auto* nav = navigationController();
    if (!nav || nav->topViewController() != this) return;
    markLevelLeft();
    // The home screen stays instead of opening the puzzle again.
    platform::Preferences::standard().setBool("firstscreen_qmo", false);
    nav->popViewControllerAnimated(true);
}

void mainscreen_qmo::homePushed(platform::View*) {
    auto* nav = navigationController();
    if (!nav || nav->topViewController() != this) return;
    markLevelLeft();
    nav->popViewControllerAnimated(true);
}

void mainscreen_qmo::InappPushed(platform::View*) {
    auto* nav = navigationController();
    // A second tap while the shop slides in would open a second shop.
    if (!nav || nav->topViewController() != this) return;
    nav->pushViewController(std::make_shared<inappclasses>("inappclasses"), true);
}

// A tap on an answer slot does nothing: letters are taken back by tapping the letter itself.
void mainscreen_qmo::answerPushed(Button&) {}

// The zoomed picture covers the whole grid, so the next tap on the grid lands on it and puts it
// back. The frame alone sizes the picture (a transform here would scale it once more), so the
// transform stays the identity in both directions.
void mainscreen_qmo::buttonPushed(Button& sender) {
    const int tag = sender.tag();
    const bool picture = tag >= 1 && tag <= 4;
    const auto& frames = puzzleFrames(layout());
    Animation::begin("ScaleButton");
    Animation::setDuration(0.5);
    sender.setTransform(Transform::identity());
    if (picture && !chk1) {
        chk1 = true;
        sender.setFrame(frames.zoomedPicture);
        view()->bringSubviewToFront(sender);
    } else {
        chk1 = false;
        if (picture) sender.setFrame(frames.pictures[tag - 1]);
    }
    Animation::commit();
}
