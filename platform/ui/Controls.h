/*
 * Declares the views that show pictures, text, tappable buttons and a busy spinner, each plugging
 * its own drawing into the View base class. Setters only store values; fitting, wrapping and the
 * choice of state happen when the view is drawn or queried, so they can be called in any order.
 * The picture, label and spinner switch user interaction off when built, while the button
 * overrides the touch hooks to track its highlight and run its actions.
 */
#pragma once
#include "View.h"

#include <array>
#include <functional>

namespace platform {

// The values index the button's four-slot arrays, so a new state needs a larger array as well.
// Button never picks Selected by itself; it is reached only when a caller passes it.
enum class ControlState { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 3 };

class ImageView : public View {
public:
    ImageView() { setUserInteractionEnabled(false); }
    // Delegates to the default constructor so that interaction is switched off here too.
    explicit ImageView(std::shared_ptr<Image> image) : ImageView() { image_ = std::move(image); }
    const char* className() const override { return "ImageView"; }
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }
    void drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const override;
    void describeContent(nlohmann::json& out) const override;

private:
    std::shared_ptr<Image> image_;
};

// Text in one font and colour, centred vertically in its bounds. Shrinking applies to single-line
// labels and wrapping to the others, so the two never combine.
class Label : public View {
public:
    // The background starts white, so a label meant to show what lies behind it needs another
    // background colour.
    Label() { setUserInteractionEnabled(false); setBackgroundColor(Color::white()); }
    const char* className() const override { return "Label"; }
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    const Font& font() const { return font_; }
    void setFont(Font f) { font_ = f; }
    // boldSystemFontOfSize:
    void setBoldSystemFont(double size) { font_ = {size, true}; }
    // Replaces the whole font, so an earlier bold setting is lost.
    void setSystemFont(double size) { font_ = {size, false}; }
    bool adjustsFontSizeToFitWidth() const { return shrink_; }
    void setAdjustsFontSizeToFitWidth(bool s) { shrink_ = s; }
    double minimumFontSize() const { return minimumFontSize_; }
    // Used only while shrinking is on; zero or less lets the text go down to 1 point.
    void setMinimumFontSize(double s) { minimumFontSize_ = s; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    int numberOfLines() const { return lines_; }
    // One draws the text unwrapped, a larger count wraps and cuts off at that many lines, and zero
    // or less wraps without a limit.
    void setNumberOfLines(int n) { lines_ = n; }
    // The font size the text is drawn at after shrinking to fit.
    double fittedFontSize() const;
    void drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const override;
    void describeContent(nlohmann::json& out) const override;

private:
    std::string text_;
    Color textColor_ = Color::black();
    Font font_{17, false};
    bool shrink_ = false;
    double minimumFontSize_ = 0;
    TextAlignment alignment_ = TextAlignment::Left;
    int lines_ = 1;
};

// A custom-type button: title and image per state, touch-up-inside actions with the sender.
class Button : public View {
public:
    using Action = std::function<void(Button& sender)>;
    const char* className() const override { return "Button"; }

    void setTitle(std::string title, ControlState state = ControlState::Normal);
    std::string title(ControlState state = ControlState::Normal) const;
    std::string currentTitle() const;
    void setImage(std::shared_ptr<Image> image, ControlState state = ControlState::Normal);
    std::shared_ptr<Image> image(ControlState state = ControlState::Normal) const;
    // Drawn beneath the image and title, over the same full bounds as the image.
    void setBackgroundImage(std::shared_ptr<Image> image, ControlState state = ControlState::Normal);
    std::shared_ptr<Image> backgroundImage(ControlState state = ControlState::Normal) const;
    void setTitleColor(Color color, ControlState state = ControlState::Normal);
    Font titleFont() const { return titleFont_; }
    void setTitleFont(Font f) { titleFont_ = f; }
    void setShowsTouchWhenHighlighted(bool s) { glow_ = s; }
    bool showsTouchWhenHighlighted() const { return glow_; }
    bool isEnabled() const { return enabled_; }
    // Leaves the highlight flag alone. A button disabled in mid-press still runs no action,
    // because touchEnded checks the enabled flag again.
    void setEnabled(bool e) { enabled_ = e; }
    bool isHighlighted() const { return highlighted_; }

    // addTarget:action:forControlEvents:UIControlEventTouchUpInside
    void addTouchUpInside(Action action) { actions_.push_back(std::move(action)); }
    // Called from inside an action, this does not stop the remaining actions of the same tap,
    // which run from a copy.
    void removeAllActions() { actions_.clear(); }
    std::size_t actionCount() const { return actions_.size(); }
    // What a completed tap does.
    void sendTouchUpInside();

    View* hitTest(Point local) override;
    void touchBegan(Point) override;
    void touchEnded(Point, bool inside) override;
    // Drops the highlight without running any action.
    void touchCancelled() override { highlighted_ = false; }
    void drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const override;
    void describeContent(nlohmann::json& out) const override;

private:
    // One slot per ControlState; an empty slot falls back to Normal when read.
    std::array<std::string, 4> titles_{};
    std::array<std::shared_ptr<Image>, 4> images_{};
    std::array<std::shared_ptr<Image>, 4> backgrounds_{};
    // Optional, because a colour needs a separate way to say it was not set.
    std::array<std::optional<Color>, 4> titleColors_{};
    Font titleFont_{15, true};
    bool glow_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    std::vector<Action> actions_;
};

// The large white spinner.
class ActivityIndicator : public View {
public:
    ActivityIndicator() { setFrame({0, 0, 37, 37}); setUserInteractionEnabled(false); }
    const char* className() const override { return "ActivityIndicator"; }
    void startAnimating() { animating_ = true; }
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    void drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const override;

private:
    // Starts stopped, and a stopped spinner draws nothing. No phase is kept, so spinners drawn at
    // the same clock time show the same bright spoke.
    bool animating_ = false;
};

} // namespace platform
