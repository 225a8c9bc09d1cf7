/*
 * Shows windows through SDL, feeds SDL's events to the application and takes screenshots. In a
 * windowed run, open builds the window and its render target, after which pumpEvents delivers
 * input and present draws. In a headless run both stay null, so present does nothing, and capture
 * builds a surface of its own when asked. A render target owns its renderer and must go before the
 * window or surface it draws on.
 */
#include "SdlBackend.h"

#include "SdlCanvas.h"
#include "SdlImageCodec.h"
#include "SdlText.h"
#include "SoftwareRenderer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/host/LifeCycle.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace platform {

namespace {

// Pixels per point in a screenshot, whatever the window's own scale: a window 320 points wide
// gives 640 pixels.
constexpr int kCaptureScale = 2;

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(bool headless);
    ~SdlBackend() override;

    bool open(const LaunchOptions& options, std::string& error) override;
    bool pumpEvents(Millis timeoutMs) override;
    void present(const Window& window, Millis now) override;
    std::optional<PixelBuffer> capture(const Window& window, Millis now) override;

private:
    void handle(const SDL_Event& event);
    void touch(const SDL_MouseButtonEvent& button, bool down);
    // Without a remembered frame, drawFrame has nothing to compare with and paints everything.
    void forgetFrame() {
        if (target_) target_->keepFrame(nullptr, scale_);
    }
    std::optional<PixelBuffer> readPixels(RenderTarget& target, int width, int height);
    std::optional<PixelBuffer> captureHeadless(const Window& window, Millis now);

    bool headless_;
    // Records that the video subsystem is running, so that the destructor quits it and
    // captureHeadless does not start it twice.
    bool videoStarted_ = false;
    std::shared_ptr<FontLibrary> fonts_;
    SDL_Window* window_ = nullptr;
    // Window pixels per point, 1 or 2; drawing multiplies by it and touches divide by it.
    int scale_ = 1;
    std::unique_ptr<RenderTarget> target_;
    // Headless: a software renderer over a surface, made at the first screenshot.
    SDL_Surface* offscreen_ = nullptr;
    // Its renderer draws into offscreen_, so it is always reset before that surface is freed.
    std::unique_ptr<RenderTarget> offscreenTarget_;
    // Never goes back to false; pumpEvents reports it to end the loop.
    bool closed_ = false;
    bool minimized_ = false;
};

// fonts_ may stay null here. Render targets accept that and simply produce no text textures.
SdlBackend::SdlBackend(bool headless) : headless_(headless) {
    // Decoding, encoding and text need no display, so they work headless too.
    ImageCodec::install(std::make_shared<SdlImageCodec>());
    std::string error;
    fonts_ = FontLibrary::open(error);
    if (fonts_) TextMetrics::install(std::make_shared<TtfTextMetrics>(fonts_));
    else log("text: " + error + "; text is measured by estimate and not drawn");
}

// Each render target destroys its textures and renderer, so it goes before its surface or window,
// and SDL itself is shut down last.
SdlBackend::~SdlBackend() {
    offscreenTarget_.reset();
    if (offscreen_) SDL_FreeSurface(offscreen_);
    target_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

bool SdlBackend::open(const LaunchOptions& options, std::string& error) {
    // Asks for linear scaling. SDL reads the hint when a texture is created, so it is set before
    // there are any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (headless_) {
        // Never a real display: screenshots go through the offscreen driver when first asked for.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return true;
    }
    useSoftwareRenderer();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start its video: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    Image::setDecodingAhead(true);
    const Rect points = pointBounds(options.device);
    const int w = static_cast<int>(points.width), h = static_cast<int>(points.height);
    SDL_Rect usable{0, 0, INT_MAX, INT_MAX};
    // If the bounds are unknown, a display of exactly twice the size is assumed, which makes the
    // scale 2.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, w * 2, h * 2};
    // Both sides must fit: 320x568 points need 640x1136 pixels, so a usable height of 1080 gives
    // scale 1.
    scale_ = (w * 2 <= usable.w && h * 2 <= usable.h) ? 2 : 1;
    window_ = SDL_CreateWindow("Torvanta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * scale_, h * scale_,
                               SDL_WINDOW_SHOWN);
    if (!window_) {
        error = std::string("SDL could not open a window: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer) {
        error = std::string("SDL could not make a renderer: ") + SDL_GetError();
        return false;
    }
    // From here on the target owns the renderer and destroys it.
    target_ = std::make_unique<RenderTarget>(renderer, fonts_);
    return true;
}

bool SdlBackend::pumpEvents(Millis timeoutMs) {
    // A headless run has no window to wait on, so this returns at once without sleeping.
    if (!window_) return !closed_;
    SDL_Event event;
    // Millis can hold more than an int, so the value is limited before the cast.
    const int timeout = static_cast<int>(std::clamp<Millis>(timeoutMs, 0, INT_MAX));
    // Sleeps only for the first event, then empties the queue without waiting, so a burst of input
    // is handled before the next frame. A close stops the draining.
    if (SDL_WaitEventTimeout(&event, timeout)) {
        handle(event);
        while (!closed_ && SDL_PollEvent(&event)) handle(event);
    }
    return !closed_;
}

void SdlBackend::touch(const SDL_MouseButtonEvent& button, bool down) {
    if (button.button != SDL_BUTTON_LEFT) return;
    Window* window = Window::key();
    if (!window) return;
    // From window pixels to points: at scale 2, pixel 300 is point 150.
    const Point p{static_cast<double>(button.x) / scale_, static_cast<double>(button.y) / scale_};
    // Goes through a run loop turn, not a direct call, so that turn-end observers such as
    // WindowLoop's learn that the window may have changed.
    RunLoop::main().performTurn([window, p, down] { down ? window->touchDown(p) : window->touchUp(p); });
}

void SdlBackend::handle(const SDL_Event& event) {
    Application& app = Application::shared();
    switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_MOUSEBUTTONDOWN: touch(event.button, true); break;
    case SDL_MOUSEBUTTONUP: touch(event.button, false); break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            sendToBackground(app);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // SDL also reports a restore when a maximized window returns to its normal size; only
            // one that follows a minimize brings the application to the foreground.
            if (minimized_) bringToForeground(app);
            minimized_ = false;
            forgetFrame();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // The window's surface may be a new one: the next frame is drawn whole.
            forgetFrame();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: sendResignActive(app); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // While the window is still minimized, focus alone does not activate the application;
            // the restore event handles the return.
            if (!minimized_) sendBecomeActive(app);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // What the window showed may be gone: all of it is drawn again.
            if (const Window* window = Window::key(); window && target_) {
                // Draws at once without waiting for the loop to want a frame. A whole draw also
                // drops the remembered frame, so the next present paints everything too.
                drawFrame(*target_, *window, scale_, RunLoop::main().now(), FrameArea::Whole);
                SDL_RenderPresent(target_->renderer());
            }
            break;
        default: break;
        }
        break;
    default: break;
    }
}

void SdlBackend::present(const Window& window, Millis now) {
    if (!target_) return;
    drawFrame(*target_, window, scale_, now);
    SDL_RenderPresent(target_->renderer());
}

// Reads whatever the renderer currently draws to, so a caller must still have its surface or
// texture set as the target. The RGBA32 format gives bytes in the order R, G, B, A on any machine,
// with rows of width * 4 bytes.
std::optional<PixelBuffer> SdlBackend::readPixels(RenderTarget& target, int width, int height) {
    PixelBuffer out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (SDL_RenderReadPixels(target.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) != 0) {
        log(std::string("screenshot failed: ") + SDL_GetError());
        return std::nullopt;
    }
    // The screen is opaque; blending leaves the target's alpha a little under full where
    // half-transparent art was drawn, which a picture viewer would show as see-through.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

std::optional<PixelBuffer> SdlBackend::captureHeadless(const Window& window, Millis now) {
    const int w = static_cast<int>(window.frame().width) * kCaptureScale;
    const int h = static_cast<int>(window.frame().height) * kCaptureScale;
    // The surface is reused between screenshots and rebuilt only when the window's size differs.
    if (offscreen_ && (offscreen_->w != w || offscreen_->h != h)) {
        offscreenTarget_.reset();
        SDL_FreeSurface(offscreen_);
        offscreen_ = nullptr;
    }
    if (!offscreen_) {
        if (!videoStarted_) {
            videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            // Not fatal: a software renderer over a plain surface needs no display.
            if (!videoStarted_) log(std::string("offscreen video: ") + SDL_GetError() + "; drawing in software");
        }
        offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = offscreen_ ? SDL_CreateSoftwareRenderer(offscreen_) : nullptr;
        if (!renderer) {
            log(std::string("screenshot failed: ") + SDL_GetError());
            if (offscreen_) SDL_FreeSurface(offscreen_);
            // Cleared so that the next screenshot tries again from the start.
            offscreen_ = nullptr;
            return std::nullopt;
        }
        offscreenTarget_ = std::make_unique<RenderTarget>(renderer, fonts_);
    }
    drawFrame(*offscreenTarget_, window, kCaptureScale, now, FrameArea::Whole);
    return readPixels(*offscreenTarget_, w, h);
}

std::optional<PixelBuffer> SdlBackend::capture(const Window& window, Millis now) {
    if (headless_) return captureHeadless(window, now);
    if (!target_) return std::nullopt;
    SDL_Renderer* renderer = target_->renderer();
    const int w = static_cast<int>(window.frame().width) * kCaptureScale;
    const int h = static_cast<int>(window.frame().height) * kCaptureScale;
    // Drawing into a texture gives the screenshot its fixed scale and leaves the window's content
    // alone.
    SDL_Texture* texture = SDL_RenderTargetSupported(renderer)
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h)
                               : nullptr;
    if (!texture) {
        // No offscreen target: what the window shows, at its own size.
        drawFrame(*target_, window, scale_, now, FrameArea::Whole);
        int ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer, &ww, &wh);
        // The size here is the renderer's output, so in this case the picture follows the window's
        // scale, not kCaptureScale.
        return readPixels(*target_, ww, wh);
    }
    // The order matters: the pixels are read while the texture is still the target, and the window
    // becomes the target again before the texture is destroyed. Drawing whole leaves no frame at
    // the screenshot's scale for a later present to compare with.
    SDL_SetRenderTarget(renderer, texture);
    drawFrame(*target_, window, kCaptureScale, now, FrameArea::Whole);
    auto pixels = readPixels(*target_, w, h);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(texture);
    return pixels;
}

} // namespace

std::unique_ptr<Backend> makeSdlBackend(bool headless) { return std::make_unique<SdlBackend>(headless); }

} // namespace platform
