#pragma once
#include "Controls.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class AlertView;

// UIAlertViewDelegate: both calls for every button tap; only the did-dismiss call when the
// alert is dismissed from code.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertView_clickedButtonAtIndex(AlertView&, int /*buttonIndex*/) {}
    virtual void alertView_didDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
};

// A modal alert drawn over everything: title, message, buttons (the cancel button, if any, is
// index 0; the others follow in order). While shown it is held by the window and holds its
// delegate strongly. A button-less alert can hold subviews (a spinner) and is removed only
// from code.
class AlertView : public View {
public:
    AlertView(std::string title, std::string message, std::shared_ptr<AlertViewDelegate> delegate,
              std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    const char* className() const override { return "AlertView"; }

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    void setMessage(std::string m) { message_ = std::move(m); }
    const std::vector<std::string>& buttonTitles() const { return buttons_; }
    int cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
    const std::shared_ptr<AlertViewDelegate>& delegate() const { return delegate_; }
    bool isVisible() const { return visible_; }

    void show();
    // dismissWithClickedButtonIndex:animated: - the did-dismiss call only.
    void dismissWithClickedButtonIndex(int index, bool animated);
    // A tap on button `index`: clicked, then dismissal, then did-dismiss.
    void tapButton(int index);

    // The button views, with identifiers "alert-button-N".
    Rect buttonFrame(int index) const;
    View* hitTest(Point local) override;
    void touchEnded(Point local, bool inside) override;
    void drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const override;
    void describeContent(nlohmann::json& out) const override;
    // Lays the alert out centred in a window of `size`.
    void layoutIn(Size windowSize);

private:
    std::string title_, message_;
    std::shared_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttons_;
    bool hasCancel_ = false;
    bool visible_ = false;
};

} // namespace platform
