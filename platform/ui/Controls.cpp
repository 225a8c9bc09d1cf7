/*
 * Draws the image, label, button and spinner views, and turns a finished tap on a button into
 * calls to its actions. Each draw method works in the view's own bounds and passes the
 * view-to-window transform on to the canvas, so no window positions are computed here. Labels and
 * buttons size their text through the installed TextMetrics, so line breaks and shrinking depend
 * on which backend is installed. Drawing changes no view state: a button's look follows from its
 * flags when drawn, and the spinner's from the main loop clock.
 */
#include "Controls.h"

#include "MainLoopTime.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

std::size_t index(ControlState state) { return static_cast<std::size_t>(state); }

// Works for any slot type that tests false when unset, here shared_ptr and optional. The Normal
// slot is the last resort and may itself be unset, so callers still have to test the result. The
// reference points into `values`.
template <class T>
const T& perState(const std::array<T, 4>& values, ControlState state) {
    const T& value = values[index(state)];
    return value ? value : values[index(ControlState::Normal)];
}

// One text line of `area`, starting at `y`.
Rect lineRect(const Rect& area, double lineHeight, double y) { return {area.x, y, area.width, lineHeight}; }

// Cuts before each byte that is not a UTF-8 continuation byte (10xxxxxx), so the bytes 61 C3 A9
// give "a" and "é". A piece takes at least one byte whatever its value, which keeps the loop
// moving on malformed text.
std::vector<std::string> splitCodePoints(const std::string& word) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < word.size();) {
        std::size_t n = 1;
        while (i + n < word.size() && (static_cast<unsigned char>(word[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(word.substr(i, n));
        i += n;
    }
    return out;
}

// Greedy word wrap; a word wider than the line is broken between characters. Explicit line
// breaks are kept.
std::vector<std::string> wrapText(const std::string& text, const Font& font, double width) {
    TextMetrics& metrics = TextMetrics::installed();
    auto fits = [&](const std::string& s) { return metrics.measure(s, font).width <= width; };
    std::vector<std::string> lines;
    std::size_t paragraphStart = 0;
    // The test is <= so that text ending in a line break still gets its empty last line: "a\n"
    // gives "a" and "", and empty text gives one empty line.
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string::npos) paragraphEnd = text.size();
        const std::string paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        std::string line;
        std::size_t wordStart = 0;
        while (wordStart < paragraph.size()) {
            std::size_t wordEnd = paragraph.find(' ', wordStart);
            if (wordEnd == std::string::npos) wordEnd = paragraph.size();
            const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
            wordStart = wordEnd + 1;
            // Leading and repeated spaces produce empty words; dropping them collapses each run of
            // spaces to a single one.
            if (word.empty()) continue;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            if (!line.empty()) lines.push_back(std::move(line));
            // A moved-from string has no guaranteed content, so it is cleared before being filled
            // again.
            line.clear();
            if (fits(word)) {
                line = word;
                continue;
            }
            // The first character of a line is taken without measuring. Even a width of zero
            // therefore ends, with one character per line, and the unfinished rest stays in `line`
            // for the next word to join.
            for (const auto& character : splitCodePoints(word)) {
                if (!line.empty() && !fits(line + character)) {
                    lines.push_back(std::move(line));
                    line.clear();
                }
                line += character;
            }
        }
        lines.push_back(std::move(line));
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

} // namespace

void ImageView::drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const {
    if (image_) canvas.drawImage(*image_, bounds(), toWindow, alpha);
}

void ImageView::describeContent(nlohmann::json& out) const {
    if (image_) out["image"] = image_->name();
}

// Shrinks only a single-line label. With size 20, width 100 and a natural width of 130, the guess
// is 15.38, rounded down to 15, then 14.5 and so on while the text is still too wide. At the
// smallest size the text may still be wider than the label.
double Label::fittedFontSize() const {
    const double width = bounds().width;
    if (!shrink_ || lines_ != 1 || text_.empty() || width <= 0) return font_.size;
    TextMetrics& metrics = TextMetrics::installed();
    auto widthAt = [&](double size) { return metrics.measure(text_, Font{size, font_.bold}).width; };
    const double natural = widthAt(font_.size);
    if (natural <= width) return font_.size;
    // An unset minimum counts as 1 point, and a minimum above the font's own size is capped to it,
    // so fitting never enlarges the text.
    const double smallest = std::min(font_.size, minimumFontSize_ > 0 ? minimumFontSize_ : 1.0);
    // Text width grows about linearly with the size: start from the proportional guess and
    // step down in half points until it fits.
    double size = std::max(smallest, std::floor(font_.size * width / natural * 2) / 2);
    while (size > smallest && widthAt(size) > width) size = std::max(smallest, size - 0.5);
    return size;
}

void Label::drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const {
    if (text_.empty()) return;
    const Rect area = bounds();
    const Font font{fittedFontSize(), font_.bold};
    // Measured with the fitted font, since a shrunken label also needs a lower line to stay
    // centred.
    const double lineHeight = TextMetrics::installed().measure(text_, font).height;
    std::vector<std::string> lines;
    if (lines_ == 1)
        lines.push_back(text_);
    else
        lines = wrapText(text_, font, area.width);
    // Zero or a negative count means no limit. Above one, surplus lines are dropped without an
    // ellipsis.
    if (lines_ > 1 && lines.size() > static_cast<std::size_t>(lines_)) lines.resize(static_cast<std::size_t>(lines_));
    // Centres the block of lines: two lines of 20 in a height of 60 start at 10. A block taller
    // than the label gets a negative start and sticks out equally at both ends.
    double y = (area.height - lineHeight * static_cast<double>(lines.size())) / 2;
    for (const auto& line : lines) {
        if (!line.empty()) canvas.drawText(line, font, textColor_, lineRect(area, lineHeight, y), alignment_, toWindow, alpha);
        y += lineHeight;
    }
}

void Label::describeContent(nlohmann::json& out) const { out["text"] = text_; }

void Button::setTitle(std::string title, ControlState state) { titles_[index(state)] = std::move(title); }

// An empty title counts as unset, so a state cannot be given a blank title while Normal has one.
std::string Button::title(ControlState state) const {
    const std::string& own = titles_[index(state)];
    return own.empty() ? titles_[index(ControlState::Normal)] : own;
}

// Disabled wins over highlighted, the same order drawContent uses to pick its state.
std::string Button::currentTitle() const {
    if (!enabled_) return title(ControlState::Disabled);
    return title(highlighted_ ? ControlState::Highlighted : ControlState::Normal);
}

void Button::setImage(std::shared_ptr<Image> image, ControlState state) { images_[index(state)] = std::move(image); }

std::shared_ptr<Image> Button::image(ControlState state) const { return perState(images_, state); }

void Button::setBackgroundImage(std::shared_ptr<Image> image, ControlState state) {
    backgrounds_[index(state)] = std::move(image);
}

std::shared_ptr<Image> Button::backgroundImage(ControlState state) const { return perState(backgrounds_, state); }

void Button::setTitleColor(Color color, ControlState state) { titleColors_[index(state)] = color; }

void Button::sendTouchUpInside() {
    // An action may remove this button (dropping its last owner) or change the action list.
    const auto keepAlive = weak_from_this().lock();
    // Iterating over a copy means an action added during the tap waits for the next one, and a
    // removed one still runs this time.
    const auto actions = actions_;
    for (const auto& action : actions)
        if (action) action(*this);
}

View* Button::hitTest(Point local) { return enabled_ ? View::hitTest(local) : nullptr; }

void Button::touchBegan(Point) {
    if (enabled_) highlighted_ = true;
}

// The highlight is cleared first so that actions see the button released. Sending comes last
// because an action may drop the last owner, after which no member may be touched.
void Button::touchEnded(Point, bool inside) {
    highlighted_ = false;
    if (inside && enabled_) sendTouchUpInside();
}

// Paints from back to front: background, image, title, then the highlight panel and the glow, so
// the touch feedback also covers the title.
void Button::drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const {
    const ControlState state = !enabled_ ? ControlState::Disabled
                               : highlighted_ ? ControlState::Highlighted
                                              : ControlState::Normal;
    const Rect area = bounds();
    if (auto background = backgroundImage(state)) canvas.drawImage(*background, area, toWindow, alpha);
    if (auto picture = image(state)) canvas.drawImage(*picture, area, toWindow, alpha);
    if (const std::string text = currentTitle(); !text.empty()) {
        // White applies only when neither this state nor Normal has a colour.
        const Color color = perState(titleColors_, state).value_or(Color::white());
        const double lineHeight = TextMetrics::installed().measure(text, titleFont_).height;
        canvas.drawText(text, titleFont_, color, lineRect(area, lineHeight, (area.height - lineHeight) / 2),
                        TextAlignment::Center, toWindow, alpha);
    }
    if (!highlighted_) return;
    const double corner = std::min(area.width, area.height) * 0.2;
    canvas.fillRoundedRect(area, corner, toWindow, Color::white(), alpha * 0.18f);
    if (!glow_) return;
    // A soft glow: concentric discs, each faint, brightest where they overlap at the centre.
    const Point centre = area.center();
    // The radii are fixed, so the glow reaches past a button less than 40 points wide or high.
    for (const double radius : {20.0, 15.0, 10.0, 6.0}) {
        const Rect disc{centre.x - radius, centre.y - radius, radius * 2, radius * 2};
        canvas.fillRoundedRect(disc, radius, toWindow, Color::white(), alpha * 0.2f);
    }
}

// The title follows the current state but the image is the Normal one, so the description's image
// does not change while the button is pressed or disabled.
void Button::describeContent(nlohmann::json& out) const {
    out["title"] = currentTitle();
    if (auto normal = image(ControlState::Normal)) out["image"] = normal->name();
}

void ActivityIndicator::drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const {
    if (!animating_) return;
    constexpr int kSpokes = 12;
    constexpr Millis kTurn = 1000; // one full turn of the bright spoke per second
    const Rect area = bounds();
    const Point centre = area.center();
    const double radius = std::min(area.width, area.height) / 2;
    const double length = radius * 0.5, thickness = std::max(1.5, radius * 0.19);
    const Millis now = mainLoopNow();
    // Adding a turn before the second remainder keeps the result in 0 to 11 even for a negative
    // clock value: 250 gives spoke 3, and -250 becomes 750 and gives spoke 9.
    const int head = static_cast<int>(((now % kTurn) + kTurn) % kTurn * kSpokes / kTurn);
    for (int i = 0; i < kSpokes; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSpokes;
        const double c = std::cos(angle), s = std::sin(angle);
        // Spoke space: origin at the centre, the spoke pointing up (negative y).
        const Affine spokeToView{c, s, -s, c, centre.x, centre.y};
        const Rect spoke{-thickness / 2, -radius, thickness, length};
        // Counts how many steps ago the bright spoke was here; adding kSpokes avoids a negative
        // remainder. With head 3, spoke 3 gives 0 and full brightness, spoke 2 gives 1 and 0.9375,
        // and spoke 4 gives 11 and 0.3125.
        const int behind = (head - i + kSpokes) % kSpokes;
        const float fade = 1.0f - 0.75f * static_cast<float>(behind) / kSpokes;
        canvas.fillRoundedRect(spoke, thickness / 2, toWindow.after(spokeToView), Color::white(), alpha * fade);
    }
}

} // namespace platform
