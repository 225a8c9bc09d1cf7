#include "SdlCanvas.h"

#include "platform/ui/Image.h"
#include "platform/ui/DisplayList.h"
#include "platform/ui/Window.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

// A texture and the parts of it worth drawing: rectangles that are fully opaque (copied without
// blending) or partly see-through (blended); fully transparent parts are left out.
struct CoveredTexture {
    SDL_Texture* texture = nullptr;
    std::vector<TexturePart> parts;
};

// An image's textures, valid only while the renderer that made them lives: at the image's own
// size (made when first needed), and at the size it was last drawn upright, if that differs.
struct CachedTexture {
    std::weak_ptr<int> owner;
    CoveredTexture full;
    CoveredTexture sized;
    int sizedWidth = 0, sizedHeight = 0;
    bool resizes = false; // drawn at more than one size
    ~CachedTexture() {
        if (owner.expired()) return;
        if (full.texture) SDL_DestroyTexture(full.texture);
        if (sized.texture) SDL_DestroyTexture(sized.texture);
    }
};

namespace {

// The largest side of a scaled copy; a bigger one is drawn from the image's own texture.
constexpr int kMaxScaledSide = 4096;
// Decoded images of this many bytes or more are let go once their texture is made.
constexpr std::size_t kReleasePixelsFrom = 256 * 1024;

// The side of the square tiles an image is sorted into: small enough that a rounded frame's
// corners and shadow cost little, large enough that a picture is a handful of copies.
constexpr int kTile = 16;

enum class Cover { Clear, Opaque, Mixed };

Cover coverOf(const unsigned char* rgba, int pitch, int x, int y, int w, int h) {
    bool clear = true, opaque = true;
    for (int row = y; row < y + h; ++row) {
        const unsigned char* alpha = rgba + static_cast<std::ptrdiff_t>(row) * pitch + static_cast<std::ptrdiff_t>(x) * 4 + 3;
        for (int i = 0; i < w; ++i, alpha += 4) {
            clear = clear && *alpha == 0;
            opaque = opaque && *alpha == 255;
        }
        if (!clear && !opaque) return Cover::Mixed;
    }
    return clear ? Cover::Clear : opaque ? Cover::Opaque : Cover::Mixed;
}

} // namespace

std::vector<TexturePart> partsOf(const unsigned char* rgba, int width, int height, int pitch) {
    std::vector<TexturePart> done;
    std::vector<TexturePart> open; // the previous tile row's parts, which may still grow downwards
    for (int y = 0; y < height; y += kTile) {
        const int h = std::min(kTile, height - y);
        std::vector<TexturePart> row;
        for (int x = 0; x < width; x += kTile) {
            const int w = std::min(kTile, width - x);
            const Cover cover = coverOf(rgba, pitch, x, y, w, h);
            if (cover == Cover::Clear) continue;
            const bool opaque = cover == Cover::Opaque;
            if (!row.empty() && row.back().opaque == opaque && row.back().x + row.back().w == x) row.back().w += w;
            else row.push_back({x, y, w, h, opaque});
        }
        std::vector<TexturePart> next;
        for (const TexturePart& part : row) {
            const auto above = std::find_if(open.begin(), open.end(), [&](const TexturePart& o) {
                return o.w > 0 && o.x == part.x && o.w == part.w && o.opaque == part.opaque && o.y + o.h == y;
            });
            if (above == open.end()) {
                next.push_back(part);
                continue;
            }
            TexturePart grown = *above;
            grown.h += h;
            next.push_back(grown);
            above->w = 0; // taken
        }
        for (const TexturePart& o : open)
            if (o.w > 0) done.push_back(o);
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

namespace {

CoveredTexture makeTexture(SDL_Renderer* renderer, const unsigned char* rgba, int width, int height, int pitch) {
    CoveredTexture made;
    made.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!made.texture) return made;
    SDL_UpdateTexture(made.texture, nullptr, rgba, pitch);
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    made.parts = partsOf(rgba, width, height, pitch);
    return made;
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
    SDL_RendererInfo info{};
    keepsPixels_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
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
    image.backendCache = entry;
    return entry;
}

const CoveredTexture* RenderTarget::imageTexture(const Image& image) {
    const auto cached = cacheOf(image);
    if (!cached) return nullptr;
    if (!cached->full.texture) {
        const PixelBuffer& pixels = *image.pixels();
        cached->full = makeTexture(renderer_, pixels.rgba.data(), pixels.width, pixels.height, pixels.width * 4);
    }
    return cached->full.texture ? &cached->full : nullptr;
}

const CoveredTexture* RenderTarget::imageTexture(const Image& image, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxScaledSide || height > kMaxScaledSide) return nullptr;
    const auto cached = cacheOf(image);
    if (!cached) return nullptr;
    if (width == image.pixelWidth() && height == image.pixelHeight()) return imageTexture(image);
    if (cached->sized.texture && cached->sizedWidth == width && cached->sizedHeight == height) return &cached->sized;
    const PixelBuffer* pixels = image.pixels();
    if (!pixels) return nullptr;
    // Drawn at a second size: it may be animating, so its pixels are kept from now on.
    if (cached->sized.texture) cached->resizes = true;

    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(pixels->rgba.data()),
                                                             pixels->width, pixels->height, 32, pixels->width * 4,
                                                             SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    CoveredTexture made;
    if (source && scaled && SDL_SoftStretchLinear(source, nullptr, scaled, nullptr) == 0)
        made = makeTexture(renderer_, static_cast<const unsigned char*>(scaled->pixels), width, height, scaled->pitch);
    if (source) SDL_FreeSurface(source);
    if (scaled) SDL_FreeSurface(scaled);
    if (!made.texture) return nullptr;
    if (cached->sized.texture) SDL_DestroyTexture(cached->sized.texture);
    cached->sized = std::move(made);
    cached->sizedWidth = width;
    cached->sizedHeight = height;
    // A big image drawn at one size (a background, a picture frame) needs only this texture:
    // its decoded pixels would double what it costs in memory.
    if (!cached->resizes && !cached->full.texture && pixels->rgba.size() >= kReleasePixelsFrom) image.releasePixels();
    return &cached->sized;
}

Point SdlCanvas::toPixels(const Affine& toWindow, Point p) const {
    const Point w = toWindow.apply(p);
    return {w.x * scale_, w.y * scale_};
}

void SdlCanvas::fillRect(const Rect& r, const Affine& toWindow, Color color, float alpha) {
    const SDL_Color c = sdlColor(color, alpha);
    if (c.a == 0 || r.width <= 0 || r.height <= 0) return;
    if (toWindow.isUpright()) {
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
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (angle == 0 && !mirrored) {
        // The plain copy: the software renderer's rotating one costs far more even at no angle.
        SDL_RenderCopyF(target_.renderer(), texture, nullptr, &dst);
        return;
    }
    SDL_RenderCopyExF(target_.renderer(), texture, nullptr, &dst, angle * 180.0 / kPi, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SdlCanvas::copyParts(const CoveredTexture& covered, int x, int y, Uint8 alpha) {
    SDL_Renderer* renderer = target_.renderer();
    SDL_SetTextureColorMod(covered.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(covered.texture, alpha);
    // The opaque parts are copied without blending, which the software renderer does several
    // times faster, then the see-through ones are blended; a faded image blends them all.
    for (const bool opaquePass : {true, false}) {
        SDL_SetTextureBlendMode(covered.texture,
                                opaquePass && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        for (const TexturePart& part : covered.parts) {
            if (part.opaque != opaquePass) continue;
            const SDL_Rect from{part.x, part.y, part.w, part.h};
            const SDL_Rect to{x + part.x, y + part.y, part.w, part.h};
            SDL_RenderCopy(renderer, covered.texture, &from, &to);
        }
    }
}

void SdlCanvas::drawImage(const Image& image, const Rect& r, const Affine& toWindow, float alpha) {
    const Uint8 a = byte(alpha);
    if (a == 0) return;
    if (toWindow.isUpright()) {
        // Upright: a texture made at the drawn size, copied pixel for pixel at whole pixels.
        const double w = r.width * toWindow.a * scale_, h = r.height * toWindow.d * scale_;
        const double width = std::round(w), height = std::round(h);
        if (width >= 1 && height >= 1 && width <= kMaxScaledSide && height <= kMaxScaledSide) {
            if (const CoveredTexture* sized =
                    target_.imageTexture(image, static_cast<int>(width), static_cast<int>(height))) {
                const Point centre = toPixels(toWindow, r.center());
                copyParts(*sized, static_cast<int>(std::round(centre.x - w / 2)),
                          static_cast<int>(std::round(centre.y - h / 2)), a);
                return;
            }
        }
    }
    if (const CoveredTexture* full = target_.imageTexture(image))
        drawQuad(full->texture, r, toWindow, Color::white(), alpha);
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
    drawQuad(texture, {alignedLeft(r, w, alignment), r.y + (r.height - h) / 2, w, h}, toWindow, color, alpha);
}

void drawFrame(RenderTarget& target, const Window& window, double pixelScale, Millis now, FrameArea area) {
    auto frame = std::make_unique<DisplayList>(window.bounds());
    window.drawWindow(*frame, now);
    SDL_Renderer* renderer = target.renderer();
    SdlCanvas canvas(target, pixelScale);
    // The window paints its own background first; only a see-through one needs clearing, and
    // then always all of it.
    const bool opaque = window.backgroundColor().a >= 1;
    std::optional<std::vector<Rect>> changes;
    if (area == FrameArea::Changed && opaque && target.lastFrame(pixelScale))
        changes = frame->changesSince(*target.lastFrame(pixelScale));
    if (!changes) {
        if (!opaque) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        frame->drawTo(canvas);
    } else {
        for (const Rect& changed : *changes) {
            const int x0 = static_cast<int>(std::floor(changed.x * pixelScale));
            const int y0 = static_cast<int>(std::floor(changed.y * pixelScale));
            const int x1 = static_cast<int>(std::ceil((changed.x + changed.width) * pixelScale));
            const int y1 = static_cast<int>(std::ceil((changed.y + changed.height) * pixelScale));
            const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(renderer, &clip);
            frame->drawTo(canvas, changed);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    if (area == FrameArea::Changed) target.keepFrame(std::move(frame), pixelScale);
    else target.keepFrame(nullptr, pixelScale);
}

} // namespace platform
