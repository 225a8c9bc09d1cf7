#pragma once
#include "SdlText.h"
#include "platform/ui/Canvas.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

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
    // The texture of `image`, kept in the image's backend cache.
    SDL_Texture* imageTexture(const class Image& image);
    // The texture of `image` smoothly scaled to `width` x `height` pixels, kept (for the last
    // size asked) beside it: an upright image is then copied pixel for pixel, where the
    // software renderer would scale it again on every frame. Null when it cannot be made.
    SDL_Texture* imageTexture(const class Image& image, int width, int height);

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
    Point toPixels(const Affine& toWindow, Point p) const;

    RenderTarget& target_;
    double scale_;
};

} // namespace platform
