#pragma once
#include "Geometry.h"
#include "Image.h"

#include <memory>
#include <string>

namespace platform {

enum class TextAlignment { Left, Center, Right };

struct Font {
    double size = 17;
    bool bold = false;
    bool operator==(const Font&) const = default;
};

// The left edge of text `width` wide aligned in `box`; text wider than the box reaches past it.
inline double alignedLeft(const Rect& box, double width, TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center: return box.x + (box.width - width) / 2;
    case TextAlignment::Right: return box.x + box.width - width;
    case TextAlignment::Left: break;
    }
    return box.x;
}

// Text measurement, installed by the backend (SDL2_ttf); the null one estimates.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual Size measure(const std::string& utf8, const Font& font) = 0;
    static TextMetrics& installed();
    static void install(std::shared_ptr<TextMetrics> metrics);
};

// Where views draw. Every call names a rectangle in the view's own coordinates together with
// the view-to-window transform; the backend maps it to pixels.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void fillRect(const Rect& r, const Affine& toWindow, Color color, float alpha) = 0;
    virtual void drawImage(const Image& image, const Rect& r, const Affine& toWindow, float alpha) = 0;
    virtual void drawText(const std::string& utf8, const Font& font, Color color, const Rect& r,
                          TextAlignment alignment, const Affine& toWindow, float alpha) = 0;
    // Rounded panel used by alerts and sheets.
    virtual void fillRoundedRect(const Rect& r, double radius, const Affine& toWindow, Color color, float alpha) = 0;
};

} // namespace platform
