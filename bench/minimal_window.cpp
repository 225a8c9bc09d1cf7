// The yardstick for the game's cold start: the least an SDL2 program does to show a window of
// the game's size, with a renderer made the way the game makes its own, and present one frame.
// It says "first frame" on standard error when that frame is presented, then ends.
//
// Usage: bench_minimal_window WIDTH HEIGHT     (window points; drawn at twice where it fits)
#include "platform/sdl/SoftwareRenderer.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int w = argc > 2 ? std::atoi(argv[1]) : 320;
    const int h = argc > 2 ? std::atoi(argv[2]) : 568;
    platform::useSoftwareRenderer();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "minimal window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect usable{0, 0, w * 2, h * 2};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int scale = (w * 2 <= usable.w && h * 2 <= usable.h) ? 2 : 1;
    SDL_Window* window = SDL_CreateWindow("Minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * scale,
                                          h * scale, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "minimal window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 32, 48, 64, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::fprintf(stderr, "first frame\n");
    std::fflush(stderr);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
