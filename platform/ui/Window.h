#pragma once
#include "AlertView.h"
#include "ViewController.h"

namespace platform {

// The one window over the main screen: the root screen's view, presented sheets (modal
// screens and the stand-ins' own sheets), then alerts, front to back. A 20-point status bar
// stands at the top, showing the network activity indicator.
class Window : public View {
public:
    explicit Window(Rect frame);
    ~Window() override;
    const char* className() const override { return "Window"; }

    static Window* key();

    void setRootViewController(std::shared_ptr<ViewController> controller);
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // Loads the root screen's view and gives it its first appearance, synchronously.
    void makeKeyAndVisible();

    // Modal screens, in order of presentation (managed by ViewController::presentViewController).
    void pushModal(std::shared_ptr<ViewController> controller, bool animated);
    void popModal(ViewController& controller, bool animated);
    const std::vector<std::shared_ptr<ViewController>>& modals() const { return modals_; }
    // A stand-in's own sheet (a purchase confirmation, a login): a view above the screens.
    void presentSheet(std::shared_ptr<View> sheet);
    void dismissSheet(View& sheet);
    const std::vector<std::shared_ptr<View>>& sheets() const { return sheets_; }

    void showAlert(std::shared_ptr<AlertView> alert);
    void removeAlert(AlertView& alert);
    const std::vector<std::shared_ptr<AlertView>>& alerts() const { return alerts_; }
    AlertView* frontmostAlert() const { return alerts_.empty() ? nullptr : alerts_.back().get(); }

    // The frontmost layer a script addresses: an alert, else a sheet, else a modal screen's
    // view, else the top screen's view.
    View* frontmostLayer() const;
    // The screen whose view is frontmost (modal or the navigation top), if any.
    ViewController* frontmostController() const;

    // Touches in window points: a press and release at one point (a tap).
    void touchDown(Point p);
    void touchUp(Point p);
    void tap(Point p) { touchDown(p); touchUp(p); }
    // The view that would take a touch at `p`.
    View* hitTestWindow(Point p);

    void drawWindow(Canvas& canvas, Millis now) const;

    static constexpr double kStatusBarHeight = 20;

private:
    // Keeps the layers in order among the window's subviews: root, modals, sheets, alerts.
    void restack();

    std::shared_ptr<ViewController> root_;
    std::vector<std::shared_ptr<ViewController>> modals_;
    std::vector<std::shared_ptr<View>> sheets_;
    std::vector<std::shared_ptr<AlertView>> alerts_;
    View* touched_ = nullptr;
    std::weak_ptr<View> touchedRef_;
};

} // namespace platform
