#include "DisplayList.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Room around a step for what its pixels may spill: rounding to whole pixels, smooth scaling
// and glyphs that lean past their box.
constexpr double kSpill = 2;
// More changed areas than this are drawn as the one area around them all.
constexpr std::size_t kMostAreas = 8;
// When the changes cover more of the window than this, it is drawn whole.
constexpr double kMostChangedShare = 0.6;

bool isEmpty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

Rect unite(const Rect& a, const Rect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const double x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool touches(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The window-space box around `r` mapped by `toWindow`, with room to spill.
Rect boundsOf(const Rect& r, const Affine& toWindow) {
    const Point corners[] = {toWindow.apply({r.x, r.y}), toWindow.apply({r.x + r.width, r.y}),
                             toWindow.apply({r.x, r.y + r.height}), toWindow.apply({r.x + r.width, r.y + r.height})};
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0 - kSpill, y0 - kSpill, x1 - x0 + 2 * kSpill, y1 - y0 + 2 * kSpill};
}

// A step of `kind` over `r`, touching its box.
DrawStep stepOf(DrawStep::Kind kind, const Rect& r, const Affine& toWindow, Color color, float alpha) {
    DrawStep step;
    step.kind = kind;
    step.rect = r;
    step.toWindow = toWindow;
    step.color = color;
    step.alpha = alpha;
    step.bounds = boundsOf(r, toWindow);
    return step;
}

} // namespace

bool DrawStep::sameAs(const DrawStep& o) const {
    return kind == o.kind && rect == o.rect && toWindow == o.toWindow && color == o.color && alpha == o.alpha &&
           imageSerial == o.imageSerial && text == o.text && font == o.font && alignment == o.alignment &&
           radius == o.radius;
}

void DrawStep::drawTo(Canvas& canvas) const {
    switch (kind) {
    case Kind::Fill: canvas.fillRect(rect, toWindow, color, alpha); break;
    case Kind::Image: canvas.drawImage(*image, rect, toWindow, alpha); break;
    case Kind::Text: canvas.drawText(text, font, color, rect, alignment, toWindow, alpha); break;
    case Kind::RoundedFill: canvas.fillRoundedRect(rect, radius, toWindow, color, alpha); break;
    }
}

void DisplayList::add(DrawStep step, bool opaque) {
    if (opaque && step.toWindow.isUpright()) {
        const Rect& w = window_;
        const Point from = step.toWindow.apply({step.rect.x, step.rect.y});
        const Point to = step.toWindow.apply({step.rect.x + step.rect.width, step.rect.y + step.rect.height});
        // A step that paints all of the window: everything before it is painted over.
        if (from.x <= w.x && from.y <= w.y && to.x >= w.x + w.width && to.y >= w.y + w.height) steps_.clear();
    }
    steps_.push_back(std::move(step));
}

void DisplayList::fillRect(const Rect& r, const Affine& toWindow, Color color, float alpha) {
    if (isEmpty(r) || color.a * alpha <= 0) return;
    add(stepOf(DrawStep::Kind::Fill, r, toWindow, color, alpha), color.a * alpha >= 1);
}

void DisplayList::drawImage(const Image& image, const Rect& r, const Affine& toWindow, float alpha) {
    if (isEmpty(r) || alpha <= 0) return;
    DrawStep step = stepOf(DrawStep::Kind::Image, r, toWindow, Color::white(), alpha);
    step.image = &image;
    step.imageSerial = image.serial();
    // Asking whether an image is opaque decodes it, so only ask of one as big as the window.
    const bool opaque = alpha >= 1 && step.bounds.width >= window_.width && step.bounds.height >= window_.height &&
                        image.isOpaque();
    add(std::move(step), opaque);
}

void DisplayList::drawText(const std::string& utf8, const Font& font, Color color, const Rect& r,
                           TextAlignment alignment, const Affine& toWindow, float alpha) {
    if (utf8.empty() || alpha <= 0) return;
    // Text is drawn at its own width, aligned in its box and centred across it, so it can
    // reach past a box too small for it.
    const Size size = TextMetrics::installed().measure(utf8, font);
    // A quarter of the line height more for accents above it and tails below.
    const double width = std::max(r.width, size.width), height = std::max(r.height, size.height * 1.25);
    const Rect reach{alignedLeft(r, width, alignment), r.y + (r.height - height) / 2, width, height};
    DrawStep step = stepOf(DrawStep::Kind::Text, r, toWindow, color, alpha);
    step.text = utf8;
    step.font = font;
    step.alignment = alignment;
    step.bounds = boundsOf(reach, toWindow);
    add(std::move(step));
}

void DisplayList::fillRoundedRect(const Rect& r, double radius, const Affine& toWindow, Color color, float alpha) {
    if (isEmpty(r) || color.a * alpha <= 0) return;
    DrawStep step = stepOf(DrawStep::Kind::RoundedFill, r, toWindow, color, alpha);
    step.radius = radius;
    add(std::move(step));
}

std::optional<std::vector<Rect>> DisplayList::changesSince(const DisplayList& before) const {
    if (!(before.window_ == window_)) return std::nullopt;
    const auto& now = steps_;
    const auto& then = before.steps_;
    // Steps alike at both ends are left alone; of the rest, each one that differs from its
    // counterpart marks where it was and where it is now.
    std::size_t head = 0;
    while (head < now.size() && head < then.size() && now[head].sameAs(then[head])) ++head;
    std::size_t tail = 0;
    while (tail < now.size() - head && tail < then.size() - head &&
           now[now.size() - 1 - tail].sameAs(then[then.size() - 1 - tail]))
        ++tail;
    std::vector<Rect> areas;
    const std::size_t nowEnd = now.size() - tail, thenEnd = then.size() - tail;
    if (nowEnd - head == thenEnd - head) {
        for (std::size_t i = head; i < nowEnd; ++i)
            if (!now[i].sameAs(then[i])) {
                areas.push_back(now[i].bounds);
                areas.push_back(then[i].bounds);
            }
    } else {
        for (std::size_t i = head; i < nowEnd; ++i) areas.push_back(now[i].bounds);
        for (std::size_t i = head; i < thenEnd; ++i) areas.push_back(then[i].bounds);
    }

    // Overlapping areas become one, so nothing is drawn twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < areas.size() && !merged; ++j)
                if (touches(areas[i], areas[j])) {
                    areas[i] = unite(areas[i], areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    if (areas.size() > kMostAreas) {
        Rect all;
        for (const Rect& r : areas) all = unite(all, r);
        areas = {all};
    }
    double changed = 0;
    for (const Rect& r : areas) changed += r.width * r.height;
    if (changed > kMostChangedShare * window_.width * window_.height) return std::nullopt;
    return areas;
}

void DisplayList::drawTo(Canvas& canvas) const {
    for (const DrawStep& step : steps_) step.drawTo(canvas);
}

void DisplayList::drawTo(Canvas& canvas, const Rect& area) const {
    for (const DrawStep& step : steps_)
        if (touches(step.bounds, area)) step.drawTo(canvas);
}

} // namespace platform
