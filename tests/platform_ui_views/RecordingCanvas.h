/*
 * Stands in for a real canvas in view tests: each drawing override appends one Call to a shared
 * list, so the order of calls is the painting order.
 */
#pragma once
#include "platform/ui/Canvas.h"

#include <string>
#include <vector>

// Remembers every drawing call, with the call's rectangle already mapped to the window.
struct RecordingCanvas final : platform::Canvas {
    // What a kind does not supply keeps its default, such as the font of a rectangle; the text
    // alignment and the corner radius are not recorded.
    struct Call {
        std::string kind;   // "rect", "image", "text", "rounded"
        std::string detail; // the text, or the image's name
        platform::Rect rect;
        platform::Affine toWindow;
        float alpha = 1;
        platform::Color color;
        platform::Font font;
        // rect is kept as it was passed, so its centre has to go through toWindow to give a window
        // position.
        platform::Point windowCentre() const { return toWindow.apply(rect.center()); }
    };
    std::vector<Call> calls;

    void fillRect(const platform::Rect& r, const platform::Affine& t, platform::Color c, float a) override {
        calls.push_back({"rect", "", r, t, a, c, {}});
    }
    void drawImage(const platform::Image& image, const platform::Rect& r, const platform::Affine& t, float a) override {
        calls.push_back({"image", image.name(), r, t, a, {}, {}});
    }
    void drawText(const std::string& text, const platform::Font& font, platform::Color c, const platform::Rect& r,
                  platform::TextAlignment, const platform::Affine& t, float a) override {
        calls.push_back({"text", text, r, t, a, c, font});
    }
    void fillRoundedRect(const platform::Rect& r, double, const platform::Affine& t, platform::Color c, float a) override {
        calls.push_back({"rounded", "", r, t, a, c, {}});
    }
    // Returns copies in painting order, which stay valid while more calls are recorded.
    std::vector<Call> ofKind(const std::string& kind) const {
        std::vector<Call> out;
        for (const auto& call : calls)
            if (call.kind == kind) out.push_back(call);
        return out;
    }
};
