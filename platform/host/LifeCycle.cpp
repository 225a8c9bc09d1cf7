/*
 * Each function compares the current state before every event, so a call that does not fit the
 * state sends nothing.
 */
#include "LifeCycle.h"

namespace platform {

using State = Application::State;

void sendToBackground(Application& app) {
    if (app.state() == State::Active) app.resignActive();
    // The state is read afresh after resignActive; an application that was already inactive starts
    // at this step.
    if (app.state() == State::Inactive) app.enterBackground();
}

void bringToForeground(Application& app) {
    if (app.state() == State::Background) app.enterForeground();
    if (app.state() == State::Inactive) app.becomeActive();
}

void sendResignActive(Application& app) {
    if (app.state() == State::Active) app.resignActive();
}

void sendBecomeActive(Application& app) {
    if (app.state() == State::Inactive) app.becomeActive();
}

} // namespace platform
