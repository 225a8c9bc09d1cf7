#pragma once
#include "Canvas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One drawing call of a frame, kept so that frames can be compared and drawn again in part.
struct DrawStep {
    enum class Kind { Fill, Image, Text, RoundedFill };
    Kind kind = Kind::Fill;
    Rect rect;
    Affine toWindow;
    Color color;
    float alpha = 1;
    // The image is only read while its own frame is drawn; later frames compare the serial.
    const Image* image = nullptr;
    std::uint64_t imageSerial = 0;
    std::string text;
    Font font;
    TextAlignment alignment = TextAlignment::Left;
    double radius = 0;
    // The window points the step may touch.
    Rect bounds;

    bool sameAs(const DrawStep& other) const;
    void drawTo(Canvas& canvas) const;
};

// A canvas that keeps a frame's steps. It knows which steps are hidden under a later one that
// paints the whole window, and what changed since an earlier frame, so that a software
// renderer draws only what it must: a frame where two keys fly redraws two small areas.
class DisplayList final : public Canvas {
public:
    // `window` is the window's bounds, in the coordinates the steps are given in.
    explicit DisplayList(const Rect& window) : window_(window) {}

    void fillRect(const Rect& r, const Affine& toWindow, Color color, float alpha) override;
    void drawImage(const Image& image, const Rect& r, const Affine& toWindow, float alpha) override;
    void drawText(const std::string& utf8, const Font& font, Color color, const Rect& r, TextAlignment alignment,
                  const Affine& toWindow, float alpha) override;
    void fillRoundedRect(const Rect& r, double radius, const Affine& toWindow, Color color, float alpha) override;

    const Rect& window() const { return window_; }
    // The steps worth drawing: from the last one that paints the whole window opaquely.
    const std::vector<DrawStep>& steps() const { return steps_; }

    // The areas of the window that differ from `before`: empty when nothing changed, nothing
    // when the whole window should be drawn (another window size, or most of it changed).
    std::optional<std::vector<Rect>> changesSince(const DisplayList& before) const;

    void drawTo(Canvas& canvas) const;
    // Only the steps that touch `area`; the caller keeps the drawing inside it.
    void drawTo(Canvas& canvas, const Rect& area) const;

private:
    // Keeps `step`; one that is `opaque` and covers the window drops the steps before it.
    void add(DrawStep step, bool opaque = false);

    Rect window_;
    std::vector<DrawStep> steps_;
};

} // namespace platform
