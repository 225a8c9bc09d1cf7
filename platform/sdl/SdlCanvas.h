#pragma once
#include "SdlText.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DisplayList.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// A rectangle of an image's texture, in its pixels, that is either fully opaque or partly
// see-through.
struct TexturePart {
    int x = 0, y = 0, w = 0, h = 0;
    bool opaque = false;
};

// The parts of an RGBA image worth drawing, from square tiles merged into rectangles; fully
// transparent tiles are left out. Together they cover every pixel that is not transparent.
std::vector<TexturePart> partsOf(const unsigned char* rgba, int width, int height, int pitch);

struct CoveredTexture;

// One SDL renderer and what was made for it: text textures, and the identity that the images'
// cached textures are checked against (a texture is only valid for the renderer that made it).
class RenderTarget {
public:
    RenderTarget(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    FontLibrary* fonts() const { return fonts_.get(); }
    // The white texture of `text` at `pixelSize`, made once and kept (colour is applied when drawn).
    SDL_Texture* textTexture(const std::string& text, bool bold, int pixelSize, int& width, int& height);
    // The texture of `image` with its parts, kept in the image's backend cache.
    const CoveredTexture* imageTexture(const class Image& image);
    // The texture of `image` smoothly scaled to `width` x `height` pixels, kept (for the last
    // size asked) beside it: an upright image is then copied pixel for pixel, where the
    // software renderer would scale it again on every frame. Null when it cannot be made.
    const CoveredTexture* imageTexture(const class Image& image, int width, int height);

    // The last frame drawn into this target at `pixelScale`, if it is still what the target shows.
    // Only the software renderer keeps its pixels from one frame to the next; others swap buffers.
    const DisplayList* lastFrame(double pixelScale) const {
        return keepsPixels_ && lastFrameScale_ == pixelScale ? lastFrame_.get() : nullptr;
    }
    // What the target shows now; nothing when that is unknown.
    void keepFrame(std::unique_ptr<const DisplayList> frame, double pixelScale) {
        lastFrame_ = std::move(frame);
        lastFrameScale_ = pixelScale;
    }

    static constexpr std::size_t kMaxCachedTexts = 2048;

private:
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    SDL_Renderer* renderer_;
    std::shared_ptr<FontLibrary> fonts_;
    // Alive exactly as long as the renderer: images' textures hold it weakly.
    std::shared_ptr<int> identity_ = std::make_shared<int>(0);
    std::map<std::tuple<std::string, bool, int>, TextEntry> texts_;
    bool keepsPixels_ = false;
    std::unique_ptr<const DisplayList> lastFrame_;
    double lastFrameScale_ = 0;

    std::shared_ptr<struct CachedTexture> cacheOf(const class Image& image);
};

// A canvas over an SDL renderer: window points times `pixelScale` are pixels.
class SdlCanvas final : public Canvas {
public:
    SdlCanvas(RenderTarget& target, double pixelScale) : target_(target), scale_(pixelScale) {}

    void fillRect(const Rect& r, const Affine& toWindow, Color color, float alpha) override;
    void drawImage(const Image& image, const Rect& r, const Affine& toWindow, float alpha) override;
    void drawText(const std::string& utf8, const Font& font, Color color, const Rect& r, TextAlignment alignment,
                  const Affine& toWindow, float alpha) override;
    void fillRoundedRect(const Rect& r, double radius, const Affine& toWindow, Color color, float alpha) override;

private:
    // Draws `texture` over `r` (view coordinates) as a scaled, rotated quad.
    void drawQuad(SDL_Texture* texture, const Rect& r, const Affine& toWindow, Color tint, float alpha);
    // Copies the parts of `covered` unscaled with its top left at pixel (x, y).
    void copyParts(const CoveredTexture& covered, int x, int y, unsigned char alpha);
    Point toPixels(const Affine& toWindow, Point p) const;

    RenderTarget& target_;
    double scale_;
};

enum class FrameArea {
    // Only what changed since the last frame drawn this way into the same target, whose
    // pixels must still be there (a window's surface): the rest is left as it is.
    Changed,
    // All of it, as for a screenshot into a fresh texture; the next Changed frame is whole.
    Whole,
};

// Draws `window` into `target`, window points times `pixelScale` being pixels.
void drawFrame(RenderTarget& target, const class Window& window, double pixelScale, Millis now,
               FrameArea area = FrameArea::Changed);

} // namespace platform
