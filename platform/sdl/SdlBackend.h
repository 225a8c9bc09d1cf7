#pragma once
#include "platform/host/Backend.h"

#include <memory>

namespace platform {

// The SDL2 backend: a window titled "Torvanta" drawn at twice the point size where the display
// allows, mouse input as touches, window events as the application's life cycle. Headless, it
// opens no window and draws screenshots through SDL's offscreen driver on first need.
// Creating it installs the SDL2_image codec and the SDL2_ttf text metrics.
std::unique_ptr<Backend> makeSdlBackend(bool headless);

} // namespace platform
