#pragma once
#include "platform/ui/Canvas.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// The game's two faces (DejaVu Sans, regular and bold) through SDL2_ttf, opened once per pixel
// size. Needs no video device.
class FontLibrary {
public:
    // Nothing when SDL2_ttf cannot start or a face is missing; `error` tells which.
    static std::shared_ptr<FontLibrary> open(std::string& error);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at `pixelSize` (at least 1); null if it cannot be opened.
    TTF_Font* font(bool bold, int pixelSize);

    static constexpr const char* kFolder = "/usr/share/fonts/truetype/dejavu";

private:
    FontLibrary() = default;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

// Text measured with the real faces, in points.
class TtfTextMetrics final : public TextMetrics {
public:
    explicit TtfTextMetrics(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}
    Size measure(const std::string& utf8, const Font& font) override;

    // Measuring happens at this many pixels per point, as drawing does on a 2x window.
    static constexpr int kMeasureScale = 2;

private:
    std::shared_ptr<FontLibrary> fonts_;
};

} // namespace platform
