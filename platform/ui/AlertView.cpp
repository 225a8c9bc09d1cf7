/*
 * Lays out, draws and runs a modal alert whose buttons are real subviews, tied to their titles by
 * index through the identifier that buttonId builds. A pure layout function turns the texts and a
 * width into rectangles; layoutIn uses it to place the panel and buttons, and drawContent runs it
 * again to place the text. show() hands the alert to the key window and wires each button to
 * tapButton, which tells the delegate of the click and then goes through
 * dismissWithClickedButtonIndex. The visible_ flag guards that path, so one showing is dismissed
 * once.
 */
#include "AlertView.h"

#include "Animation.h"
#include "Window.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace platform {

namespace {

constexpr double kWidth = 270;
constexpr double kPadding = 16;
constexpr double kButtonHeight = 40;
constexpr double kButtonGap = 8;
constexpr double kSpinnerRoom = 60; // a button-less alert leaves room for a spinner
const Font kTitleFont{17, true};
const Font kMessageFont{15, false};
const Color kPanel{0.09f, 0.16f, 0.32f, 0.94f};
const Color kButton{0.28f, 0.38f, 0.58f, 1};
const Color kCancelButton{0.18f, 0.25f, 0.42f, 1};

std::string buttonId(int index) { return "alert-button-" + std::to_string(index); }

// Length in bytes of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    // Continuation bytes and other values below 0xC0 count as one byte, so malformed text still
    // moves forward.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Breaks `text` into lines no wider than `width`: at spaces where it can, inside a word that
// is too long on its own, and at every line break of the text.
std::vector<std::string> wrapText(const std::string& text, const Font& font, double width) {
    TextMetrics& metrics = TextMetrics::installed();
    auto fits = [&](const std::string& s) { return metrics.measure(s, font).width <= width; };
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test is <= so that an empty text, or one ending in a line break, still gives a last
    // empty paragraph; the trailing trim below then removes it. Text "a\nb" runs twice, with start
    // 0 and then 2, and leaves when end reaches the size.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', i), paragraph.size());
            std::string word = paragraph.substr(i, space - i);
            // Steps over the space itself. Two spaces in a row give an empty word, which joins as
            // one more space, so inner runs of spaces survive while a line's leading ones vanish.
            i = space + 1;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            if (!line.empty()) lines.push_back(line);
            line.clear();
            // A word wider than the line is cut between characters.
            while (!word.empty() && !fits(word)) {
                std::size_t cut = 0;
                // Grows the cut by whole UTF-8 sequences while the piece fits. The cut > 0 test
                // takes the first character even when it alone is too wide; without it the cut
                // could stay 0 and the outer loop would never end.
                while (cut < word.size()) {
                    const std::size_t next = cut + sequenceLength(static_cast<unsigned char>(word[cut]));
                    if (cut > 0 && !fits(word.substr(0, next))) break;
                    // Clamped because a sequence broken off at the end of the text claims more
                    // bytes than are left.
                    cut = std::min(next, word.size());
                }
                lines.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            // What is left of a cut word opens the next line, so the following words can still
            // join it.
            line = word;
        }
        // An empty paragraph keeps its blank line, which preserves spacing between two blocks of
        // text.
        if (!line.empty() || paragraph.empty()) lines.push_back(line);
        if (end == text.size()) break;
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// All rectangles are in the alert's own coordinates, with the origin at the panel's top left. The
// button list stays empty for a button-less alert.
struct AlertLayout {
    std::vector<std::string> titleLines, messageLines;
    Rect titleRect, messageRect;
    std::vector<Rect> buttons; // by button index
    double height = 0;
};

// Rounded up to whole units: size 17 gives 22.1, so 23, and size 15 gives 19.5, so 20.
double lineHeight(const Font& font) { return std::ceil(font.size * 1.3); }

// Two buttons share a row only while both titles fit their half; otherwise they stack.
bool titlesFitSideBySide(const std::vector<std::string>& titles, double halfWidth) {
    // The 12 is side room inside the button: at a half width of 115 a title may measure up to 103.
    for (const auto& t : titles)
        if (TextMetrics::installed().measure(t, Font{16, true}).width > halfWidth - 12) return false;
    return true;
}

// Stacks title, message and buttons downwards, with y as the running top edge. At width 270 the
// text gets 238; with one-line texts the title takes 16 to 39, the message 45 to 65, and the
// buttons start at 81. Two buttons in a row are 115 wide each and the panel ends up 137 high.
AlertLayout computeLayout(const std::string& title, const std::string& message,
                          const std::vector<std::string>& buttonTitles, bool hasCancel, double width) {
    const int buttonCount = static_cast<int>(buttonTitles.size());
    AlertLayout out;
    const double textWidth = width - 2 * kPadding;
    double y = kPadding;
    out.titleLines = wrapText(title, kTitleFont, textWidth);
    out.titleRect = {kPadding, y, textWidth, lineHeight(kTitleFont) * static_cast<double>(out.titleLines.size())};
    y += out.titleRect.height;
    out.messageLines = wrapText(message, kMessageFont, textWidth);
    // The gap belongs between the two texts, so an alert with only one of them doesn't get it.
    if (!out.titleLines.empty() && !out.messageLines.empty()) y += 6;
    out.messageRect = {kPadding, y, textWidth, lineHeight(kMessageFont) * static_cast<double>(out.messageLines.size())};
    y += out.messageRect.height + kPadding;
    if (buttonCount == 0) {
        out.height = y + kSpinnerRoom;
        return out;
    }
    out.buttons.resize(static_cast<std::size_t>(buttonCount));
    // Only the one-row branch uses this width; three or more buttons always stack at the full text
    // width.
    const double rowWidth = (textWidth - (buttonCount - 1) * kButtonGap) / std::max(buttonCount, 1);
    if (buttonCount == 1 || (buttonCount == 2 && titlesFitSideBySide(buttonTitles, rowWidth))) {
        // One row; with two buttons the first (the cancel button, if any) on the left.
        const double w = rowWidth;
        for (int i = 0; i < buttonCount; ++i)
            out.buttons[static_cast<std::size_t>(i)] = {kPadding + i * (w + kButtonGap), y, w, kButtonHeight};
        y += kButtonHeight;
    } else {
        // Stacked: the other buttons in order, the cancel button last, at the bottom.
        const int first = hasCancel ? 1 : 0;
        for (int i = first; i < buttonCount; ++i) {
            out.buttons[static_cast<std::size_t>(i)] = {kPadding, y, textWidth, kButtonHeight};
            y += kButtonHeight + kButtonGap;
        }
        // Slot 0 stays the cancel button although it is placed last, so indices keep matching the
        // titles. The extra 4 sets it 12 below the button above instead of 8.
        if (hasCancel) {
            y += 4;
            out.buttons[0] = {kPadding, y, textWidth, kButtonHeight};
            y += kButtonHeight + kButtonGap;
        }
        // Takes back the gap added after the last button, leaving just the bottom padding. Three
        // buttons with a cancel, starting at 81, lie at 81, 129 and 181, and the height is 237.
        y -= kButtonGap;
    }
    out.height = y + kPadding;
    return out;
}

} // namespace

AlertView::AlertView(std::string title, std::string message, std::shared_ptr<AlertViewDelegate> delegate,
                     std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
    // An empty cancel title means no cancel button: the other buttons then start at index 0,
    // cancelButtonIndex() is -1, and none gets the bold title font.
    hasCancel_ = !cancelButtonTitle.empty();
    if (hasCancel_) buttons_.push_back(std::move(cancelButtonTitle));
    for (auto& t : otherButtonTitles) buttons_.push_back(std::move(t));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto button = std::make_shared<Button>();
        button->setIdentifier(buttonId(static_cast<int>(i)));
        button->setTitle(buttons_[i]);
        button->setTitleColor(Color::white());
        button->setTitleFont(Font{16, static_cast<int>(i) == cancelButtonIndex()});
        addSubview(std::move(button));
    }
}

namespace {
// Looks only at direct subviews, and skips one that shares the identifier but isn't a Button.
// Callers must expect null.
Button* findButton(const View& alert, int index) {
    const std::string id = buttonId(index);
    for (const auto& sub : alert.subviews())
        if (sub->identifier() == id)
            if (auto* b = dynamic_cast<Button*>(sub.get())) return b;
    return nullptr;
}
} // namespace

void AlertView::show() {
    Window* window = Window::key();
    // Without a key window the alert stays invisible and the delegate hears nothing.
    if (!window) {
        log("alert \"" + title_ + "\": no window to show it in");
        return;
    }
    // The alert must already be owned by a shared_ptr here, so one built on the stack can't be
    // shown.
    const auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    // The buttons call back through a weak reference: the window's hold is what keeps the alert.
    const std::weak_ptr<AlertView> weak = self;
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        if (Button* b = findButton(*this, i)) {
            // Clears the actions of an earlier show(), which would otherwise pile up and call
            // tapButton more than once per touch.
            b->removeAllActions();
            b->addTouchUpInside([weak, i](Button&) {
                if (const auto alert = weak.lock()) alert->tapButton(i);
            });
        }
    }
    visible_ = true;
    window->showAlert(self);
    setTransform(Transform::scale(1.12, 1.12));
    // Capturing this is fine because animate runs the block before it returns; only the drawn
    // change plays out later.
    Animation::animate(0.2, [this] { setTransform(Transform::identity()); });
}

void AlertView::dismissWithClickedButtonIndex(int index, bool /*animated*/) {
    // Makes a second dismissal a no-op, for instance when the delegate dismissed the alert from
    // its clicked call.
    if (!visible_) return;
    const auto self = shared_from_this(); // the window may hold the last reference
    const auto delegate = delegate_;
    // Cleared before the window and the delegate are called, so a call back into this method from
    // either returns at once.
    visible_ = false;
    setTransform(Transform::identity());
    if (Window* window = Window::key()) window->removeAlert(*this);
    // Comes after the removal. The index is passed on unchecked, so code may dismiss with a value
    // that names no button.
    if (delegate) delegate->alertView_didDismissWithButtonIndex(*this, index);
}

void AlertView::tapButton(int index) {
    if (!visible_ || index < 0 || index >= static_cast<int>(buttons_.size())) return;
    const auto self = shared_from_this();
    const auto delegate = delegate_;
    if (delegate) delegate->alertView_clickedButtonAtIndex(*this, index);
    // The clicked call may already have dismissed the alert (and had its did-dismiss call).
    dismissWithClickedButtonIndex(index, true);
}

Rect AlertView::buttonFrame(int index) const {
    const Button* b = findButton(*this, index);
    return b ? b->frame() : Rect{};
}

// Tries the buttons first, so another subview lying over one can't take its touch. Returns null
// only outside the panel or when the alert is hidden or not interactive.
View* AlertView::hitTest(Point local) {
    if (isHidden() || !userInteractionEnabled() || !pointInside(local)) return nullptr;
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        if (buttonFrame(i).contains(local)) {
            Button* b = findButton(*this, i);
            if (b && !b->isHidden()) return b;
        }
    }
    // Anything else on the panel (a spinner, the text) is the alert's: it swallows the touch.
    View* hit = View::hitTest(local);
    return hit ? hit : this;
}

// Deliberately empty: a touch that ends on the panel itself does nothing, and closing takes a
// button or code.
void AlertView::touchEnded(Point, bool) {}

void AlertView::layoutIn(Size windowSize) {
    // Keeps at least 10 free on each side: a window 320 wide gives 270 at x 25, one 280 wide gives
    // 260 at x 10.
    const double width = std::min(kWidth, std::max(0.0, windowSize.width - 20));
    // The panel height and button frames are fixed here, while drawContent wraps the text anew, so
    // a changed message needs another layout to fit.
    const AlertLayout layout = computeLayout(title_, message_, buttons_, hasCancel_, width);
    setFrame({std::round((windowSize.width - width) / 2), std::round((windowSize.height - layout.height) / 2), width,
              layout.height});
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
        if (Button* b = findButton(*this, i)) b->setFrame(layout.buttons[static_cast<std::size_t>(i)]);
}

void AlertView::drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const {
    const Rect b = bounds();
    canvas.fillRoundedRect(b, 10, toWindow, Color{1, 1, 1, 0.5f}, alpha);
    // Inset by 1.5 on each side, so the pale shape beneath shows as a thin rim.
    canvas.fillRoundedRect({1.5, 1.5, b.width - 3, b.height - 3}, 9, toWindow, kPanel, alpha);
    // Uses the width set by layoutIn, so the lines break just as they did when the height was
    // computed.
    const AlertLayout layout = computeLayout(title_, message_, buttons_, hasCancel_, b.width);
    auto drawLines = [&](const std::vector<std::string>& lines, const Rect& area, const Font& font) {
        const double h = lineHeight(font);
        for (std::size_t i = 0; i < lines.size(); ++i)
            canvas.drawText(lines[i], font, Color::white(), {area.x, area.y + h * static_cast<double>(i), area.width, h},
                            TextAlignment::Center, toWindow, alpha);
    };
    drawLines(layout.titleLines, layout.titleRect, kTitleFont);
    drawLines(layout.messageLines, layout.messageRect, kMessageFont);
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        const Button* button = findButton(*this, i);
        if (!button || button->isHidden()) continue;
        Color fill = i == cancelButtonIndex() ? kCancelButton : kButton;
        // Brightens the plate while it is pressed, for example red from 0.28 to 0.43 on an
        // ordinary button.
        if (button->isHighlighted()) fill = Color{fill.r + 0.15f, fill.g + 0.15f, fill.b + 0.15f, 1};
        canvas.fillRoundedRect(button->frame(), 6, toWindow, fill, alpha);
    }
}

void AlertView::describeContent(nlohmann::json& out) const {
    out["title"] = title_;
    out["message"] = message_;
    out["buttons"] = buttons_;
    out["tag"] = tag();
}

} // namespace platform
