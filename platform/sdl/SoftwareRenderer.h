#pragma once
#define SDL_MAIN_HANDLED
#include <SDL.h>

namespace platform {

// Windows are drawn by SDL's software renderer straight into the window's own surface. The
// canvas is tuned for it (whole-pixel copies, opaque images unblended), a frame costs a few
// milliseconds at twice the point size, and it keeps the OpenGL stack out of the process: on
// machines that draw OpenGL in software that alone would cost tens of megabytes and a slower
// start. Set before the video starts; SDL_RENDER_DRIVER in the environment still wins.
inline void useSoftwareRenderer() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Without this SDL backs a window's surface with an OpenGL texture, which loads the stack.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace platform
