#include "SdlCanvas.h"

#include "platform/ui/Image.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform {

// An image's textures, valid only while the renderer that made them lives: at the image's own
// size (made when first needed), and at the size it was last drawn upright, if that differs.
struct CachedTexture {
    std::weak_ptr<int> owner;
    bool opaque = false;
    SDL_Texture* texture = nullptr;
    SDL_Texture* sized = nullptr;
    int sizedWidth = 0, sizedHeight = 0;
    ~CachedTexture() {
        if (owner.expired()) return;
        if (texture) SDL_DestroyTexture(texture);
        if (sized) SDL_DestroyTexture(sized);
    }
};

namespace {

// The largest side of a scaled copy; a bigger one is drawn from the image's own texture.
constexpr int kMaxScaledSide = 4096;

bool isOpaque(const PixelBuffer& pixels) {
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4)
        if (pixels.rgba[i] != 255) return false;
    return true;
}

// An opaque image is copied without blending, which the software renderer does far faster.
SDL_Texture* makeTexture(SDL_Renderer* renderer, const void* rgba, int width, int height, int pitch, bool opaque) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, rgba, pitch);
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return texture;
}

Uint8 byte(float unit) { return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

SDL_Color sdlColor(Color c, float alpha) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)}; }

SDL_Vertex vertex(Point p, SDL_Color colour) {
    return {{static_cast<float>(p.x), static_cast<float>(p.y)}, colour, {0, 0}};
}

// A convex polygon filled as a fan around its first point.
void fillConvex(SDL_Renderer* renderer, const std::vector<SDL_Vertex>& points) {
    if (points.size() < 3) return;
    std::vector<int> indices;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    SDL_RenderGeometry(renderer, nullptr, points.data(), static_cast<int>(points.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

constexpr double kPi = 3.14159265358979323846;

} // namespace

RenderTarget::RenderTarget(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

RenderTarget::~RenderTarget() {
    for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
    identity_.reset(); // images' textures die with the renderer
    SDL_DestroyRenderer(renderer_);
}

SDL_Texture* RenderTarget::textTexture(const std::string& text, bool bold, int pixelSize, int& width, int& height) {
    const auto key = std::make_tuple(text, bold, pixelSize);
    if (auto it = texts_.find(key); it != texts_.end()) {
        width = it->second.width, height = it->second.height;
        return it->second.texture;
    }
    if (texts_.size() >= kMaxCachedTexts) {
        for (auto& [k, entry] : texts_) SDL_DestroyTexture(entry.texture);
        texts_.clear();
    }
    TextEntry entry;
    TTF_Font* font = fonts_ ? fonts_->font(bold, pixelSize) : nullptr;
    if (font) {
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    texts_[key] = entry;
    width = entry.width, height = entry.height;
    return entry.texture;
}

std::shared_ptr<CachedTexture> RenderTarget::cacheOf(const Image& image) {
    if (auto cached = std::static_pointer_cast<CachedTexture>(image.backendCache);
        cached && cached->owner.lock() == identity_)
        return cached;
    const PixelBuffer* pixels = image.pixels();
    if (!pixels || pixels->width <= 0 || pixels->height <= 0) return nullptr;
    auto entry = std::make_shared<CachedTexture>();
    entry->owner = identity_;
    entry->opaque = isOpaque(*pixels);
    image.backendCache = entry;
    return entry;
}

SDL_Texture* RenderTarget::imageTexture(const Image& image) {
    const auto cached = cacheOf(image);
    if (!cached) return nullptr;
    if (!cached->texture) {
        const PixelBuffer& pixels = *image.pixels();
        cached->texture = makeTexture(renderer_, pixels.rgba.data(), pixels.width, pixels.height, pixels.width * 4,
                                      cached->opaque);
    }
    return cached->texture;
}

SDL_Texture* RenderTarget::imageTexture(const Image& image, int width, int height) {
    const auto cached = cacheOf(image);
    if (!cached || width <= 0 || height <= 0 || width > kMaxScaledSide || height > kMaxScaledSide) return nullptr;
    const PixelBuffer& pixels = *image.pixels();
    if (width == pixels.width && height == pixels.height) return imageTexture(image);
    if (cached->sized && cached->sizedWidth == width && cached->sizedHeight == height) return cached->sized;

    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(pixels.rgba.data()),
                                                             pixels.width, pixels.height, 32, pixels.width * 4,
                                                             SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = nullptr;
    if (source && scaled && SDL_SoftStretchLinear(source, nullptr, scaled, nullptr) == 0)
        texture = makeTexture(renderer_, scaled->pixels, width, height, scaled->pitch, cached->opaque);
    if (source) SDL_FreeSurface(source);
    if (scaled) SDL_FreeSurface(scaled);
    if (!texture) return nullptr;
    if (cached->sized) SDL_DestroyTexture(cached->sized);
    cached->sized = texture;
    cached->sizedWidth = width;
    cached->sizedHeight = height;
    return texture;
}

Point SdlCanvas::toPixels(const Affine& toWindow, Point p) const {
    const Point w = toWindow.apply(p);
    return {w.x * scale_, w.y * scale_};
}

void SdlCanvas::fillRect(const Rect& r, const Affine& toWindow, Color color, float alpha) {
    const SDL_Color c = sdlColor(color, alpha);
    if (c.a == 0 || r.width <= 0 || r.height <= 0) return;
    if (toWindow.b == 0 && toWindow.c == 0 && toWindow.a > 0 && toWindow.d > 0) {
        // An upright rectangle is filled as one rectangle, and an opaque one without blending:
        // the software renderer fills a whole screen that way in a fraction of a millisecond,
        // where two blended triangles take several.
        const Point from = toPixels(toWindow, {r.x, r.y});
        const Point to = toPixels(toWindow, {r.x + r.width, r.y + r.height});
        const SDL_FRect rect{static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x - from.x),
                             static_cast<float>(to.y - from.y)};
        SDL_Renderer* renderer = target_.renderer();
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer, &rect);
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    fillConvex(target_.renderer(), {vertex(toPixels(toWindow, {r.x, r.y}), c),
                                    vertex(toPixels(toWindow, {r.x + r.width, r.y}), c),
                                    vertex(toPixels(toWindow, {r.x + r.width, r.y + r.height}), c),
                                    vertex(toPixels(toWindow, {r.x, r.y + r.height}), c)});
}

void SdlCanvas::fillRoundedRect(const Rect& r, double radius, const Affine& toWindow, Color color, float alpha) {
    const SDL_Color c = sdlColor(color, alpha);
    if (c.a == 0 || r.width <= 0 || r.height <= 0) return;
    radius = std::clamp(radius, 0.0, std::min(r.width, r.height) / 2);
    if (radius <= 0) return fillRect(r, toWindow, color, alpha);
    constexpr int kSegments = 8; // per corner
    // Corner centres clockwise from the top left, each with the angle its arc starts at.
    const std::array<std::pair<Point, double>, 4> corners{{
        {{r.x + radius, r.y + radius}, kPi},
        {{r.x + r.width - radius, r.y + radius}, 1.5 * kPi},
        {{r.x + r.width - radius, r.y + r.height - radius}, 0},
        {{r.x + radius, r.y + r.height - radius}, 0.5 * kPi},
    }};
    std::vector<SDL_Vertex> points{vertex(toPixels(toWindow, r.center()), c)};
    for (const auto& [centre, start] : corners) {
        for (int i = 0; i <= kSegments; ++i) {
            const double a = start + 0.5 * kPi * i / kSegments;
            points.push_back(vertex(toPixels(toWindow, {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}), c));
        }
    }
    points.push_back(points[1]); // close the outline
    fillConvex(target_.renderer(), points);
}

void SdlCanvas::drawQuad(SDL_Texture* texture, const Rect& r, const Affine& toWindow, Color tint, float alpha) {
    const SDL_Color c = sdlColor(tint, alpha);
    if (!texture || c.a == 0) return;
    const Point centre = toPixels(toWindow, r.center());
    const double w = r.width * toWindow.scaleX() * scale_, h = r.height * toWindow.scaleY() * scale_;
    if (w <= 0 || h <= 0) return;
    // A mirrored transform is drawn as a rotation of the horizontally flipped texture.
    const bool mirrored = toWindow.a * toWindow.d - toWindow.b * toWindow.c < 0;
    const double angle = mirrored ? std::atan2(-toWindow.b, -toWindow.a) : toWindow.angle();
    SDL_FRect dst{static_cast<float>(centre.x - w / 2), static_cast<float>(centre.y - h / 2),
                  static_cast<float>(w), static_cast<float>(h)};
    if (angle == 0 && !mirrored) {
        // Upright quads cover whole pixels, which keeps text crisp and lets a texture made at
        // the drawn size be copied without scaling.
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
        dst.w = std::round(dst.w);
        dst.h = std::round(dst.h);
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (angle == 0 && !mirrored) {
        // The plain copy: the software renderer's rotating one costs far more even at no angle.
        SDL_RenderCopyF(target_.renderer(), texture, nullptr, &dst);
        return;
    }
    SDL_RenderCopyExF(target_.renderer(), texture, nullptr, &dst, angle * 180.0 / kPi, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SdlCanvas::drawImage(const Image& image, const Rect& r, const Affine& toWindow, float alpha) {
    SDL_Texture* texture = nullptr;
    if (toWindow.b == 0 && toWindow.c == 0 && toWindow.a > 0 && toWindow.d > 0) {
        const double width = std::round(r.width * toWindow.a * scale_), height = std::round(r.height * toWindow.d * scale_);
        if (width >= 1 && height >= 1 && width <= kMaxScaledSide && height <= kMaxScaledSide)
            texture = target_.imageTexture(image, static_cast<int>(width), static_cast<int>(height));
    }
    drawQuad(texture ? texture : target_.imageTexture(image), r, toWindow, Color::white(), alpha);
}

void SdlCanvas::drawText(const std::string& utf8, const Font& font, Color color, const Rect& r,
                         TextAlignment alignment, const Affine& toWindow, float alpha) {
    if (utf8.empty() || font.size <= 0) return;
    // Rendered at the size it appears on screen, so scaled text stays sharp.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(font.size * scale_ * toWindow.scaleY())));
    int width = 0, height = 0;
    SDL_Texture* texture = target_.textTexture(utf8, font.bold, pixelSize, width, height);
    if (!texture) return;
    const double perPixel = font.size / pixelSize; // view units per texture pixel
    const double w = width * perPixel, h = height * perPixel;
    double x = r.x;
    if (alignment == TextAlignment::Center) x = r.x + (r.width - w) / 2;
    else if (alignment == TextAlignment::Right) x = r.x + r.width - w;
    drawQuad(texture, {x, r.y + (r.height - h) / 2, w, h}, toWindow, color, alpha);
}

} // namespace platform
