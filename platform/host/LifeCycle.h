#pragma once
#include "platform/ui/Application.h"

namespace platform {

// Moves the application between its life-cycle states the way the phone does, sending only
// the events still needed: the background is reached through resigning active, and the
// foreground is left active again.
void sendToBackground(Application& app);
void bringToForeground(Application& app);
void sendResignActive(Application& app);
void sendBecomeActive(Application& app);

} // namespace platform
