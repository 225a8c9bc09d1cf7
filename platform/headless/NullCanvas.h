#pragma once
#include "platform/ui/Canvas.h"

namespace platform {

// A canvas that draws nothing: drawing code runs in tests without pixels.
class NullCanvas final : public Canvas {
public:
    void fillRect(const Rect&, const Affine&, Color, float) override {}
    void drawImage(const Image&, const Rect&, const Affine&, float) override {}
    void drawText(const std::string&, const Font&, Color, const Rect&, TextAlignment, const Affine&, float) override {}
    void fillRoundedRect(const Rect&, double, const Affine&, Color, float) override {}
};

} // namespace platform
