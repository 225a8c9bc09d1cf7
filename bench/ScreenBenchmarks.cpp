// The puzzle screen's own costs, measured in the process on the headless world with the real
// image decoder, the real text faces and SDL's software renderer: setting a level up, drawing a
// frame while keys fly, and the level advance with its save of every answer list.
#include "fuzz/LaunchedGame.h"
#include "tests/crash/ScriptedPlay.h"

#include "platform/foundation/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/host/WindowLoop.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlCanvas.h"
#include "puzzle/mainscreen_qmo.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using scriptedplay::keysToSpell;

// The SDL decoder and text faces, installed once for the whole run as the game installs them,
// and the smooth scaling, decoding ahead and allocator settings the game's window runs with.
void installSdlPieces() {
    static const auto backend = platform::makeSdlBackend(true);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    platform::Image::setDecodingAhead(true);
    platform::tuneAllocator();
}

// The game launched on a fresh headless world, on the puzzle screen of level 1.
struct Stage {
    Stage() {
        installSdlPieces();
        game = std::make_unique<fuzzing::LaunchedGame>();
        game->perform("tap playButton_qmo");
        game->perform("wait 1000");
    }
    std::unique_ptr<fuzzing::LaunchedGame> game;
};

scriptedplay::Player playerOf(fuzzing::LaunchedGame& game) {
    return scriptedplay::Player([&game](const std::string& command) { return game.perform(command); },
                                game.world().dataDir() / "preferences.json", "allquestionsarray_qmo");
}

void BM_PuzzleScreenSetUp(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        auto screen = std::make_shared<mainscreen_qmo>();
        screen->view(); // the interface file, the pick, the pictures, the slots and the 15 keys
        screen->viewWillAppear(false);
        for (const auto& picture : {screen->pic1, screen->pic2, screen->pic3, screen->pic4})
            if (const auto image = picture->image()) benchmark::DoNotOptimize(image->pixels());
        benchmark::DoNotOptimize(screen.get());
    }
}
BENCHMARK(BM_PuzzleScreenSetUp)->Unit(benchmark::kMillisecond);

void BM_PuzzleFrameWithKeysInFlight(benchmark::State& state) {
    Stage stage;
    auto& world = stage.game->world();
    const auto answer = scriptedplay::currentAnswer(playerOf(*stage.game).progress(), "allquestionsarray_qmo");
    const auto tags = answer ? keysToSpell(world.dump(), answer->substr(0, 2)) : std::nullopt;
    if (!tags) {
        state.SkipWithError("the puzzle screen shows no keys to tap");
        return;
    }
    for (int tag : *tags) world.tap(std::to_string(tag));
    world.wait(250);
    const platform::Window& window = world.window();
    if (!platform::needsFrames(window)) {
        state.SkipWithError("no key is in flight");
        return;
    }

    std::string error;
    const auto fonts = platform::FontLibrary::open(error);
    const int scale = 2;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(window.frame().width) * scale,
                                                          static_cast<int>(window.frame().height) * scale, 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    {
        platform::RenderTarget target(renderer, fonts);
        // Frames 16 ms apart while the keys fly, each drawing what changed since the one before
        // as the window does; the first (the whole screen) is not counted.
        const auto start = platform::RunLoop::main().now();
        platform::drawFrame(target, window, scale, start);
        for (int frame = 1; auto _ : state) {
            platform::drawFrame(target, window, scale, start + 16 * frame);
            frame = frame % 12 + 1;
        }
    }
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_PuzzleFrameWithKeysInFlight)->Unit(benchmark::kMillisecond);

// Spells all but the last letter of the current answer and lets the keys land; the tag of the
// last key, or nothing when the level cannot be played.
std::optional<int> readyForLastKey(fuzzing::LaunchedGame& game) {
    auto player = playerOf(game);
    if (!player.toPuzzle()) return std::nullopt;
    const auto answer = scriptedplay::currentAnswer(player.progress(), "allquestionsarray_qmo");
    if (!answer) return std::nullopt;
    const auto tags = keysToSpell(game.world().dump(), *answer);
    if (!tags || tags->empty()) return std::nullopt;
    for (std::size_t i = 0; i + 1 < tags->size(); ++i) game.world().tap(std::to_string((*tags)[i]));
    game.world().wait(1100);
    return tags->back();
}

void BM_LevelAdvanceWithSave(benchmark::State& state) {
    auto stage = std::make_unique<Stage>();
    for (auto _ : state) {
        auto last = readyForLastKey(*stage->game);
        if (!last) {
            // The game is over: a new one.
            stage = std::make_unique<Stage>();
            last = readyForLastKey(*stage->game);
        }
        if (!last) {
            state.SkipWithError("no level to play");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        stage->game->world().tap(std::to_string(*last)); // the check, the advance, the save of every list
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        auto& world = stage->game->world();
        world.wait(600);
        if (scriptedplay::topScreen(world.dump()) != "questions") {
            state.SkipWithError("the last key did not solve the level");
            return;
        }
        stage->game->perform("tap continueButton");
        world.wait(1500);
    }
}
BENCHMARK(BM_LevelAdvanceWithSave)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
