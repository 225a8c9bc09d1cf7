#pragma once
#include "Controls.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class NavigationController;
class BarButtonItem;

enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// What a navigation bar shows for a screen.
struct NavigationItem {
    std::string title;
    std::vector<std::shared_ptr<Button>> leftItems, rightItems;
};

// A screen. Created with the name of its interface file (may be empty for a plain view); the
// view loads on first use of view(): the interface file is built, its outlets and actions
// connected, then viewDidLoad runs.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    explicit ViewController(std::string nibName = "");
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    virtual const char* className() const { return "ViewController"; }
    const std::string& nibName() const { return nibName_; }

    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // Drops the view, then viewDidUnload (a memory warning on the phone).
    void unloadView();

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewDidUnload() {}
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) {
        return o == InterfaceOrientation::Portrait;
    }

    NavigationController* navigationController() const { return navigationController_; }
    NavigationItem& navigationItem() { return navigationItem_; }

    // presentModalViewController:animated: / dismissModalViewControllerAnimated:
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated);
    void dismissViewController(bool animated);
    const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }

    // Interface-file wiring: the loader calls these by the names in the file.
    bool connectOutlet(const std::string& name, const std::shared_ptr<View>& view);
    bool performAction(const std::string& name, View* sender);
    bool hasAction(const std::string& name) const { return actions_.count(name) != 0; }
    bool hasOutlet(const std::string& name) const { return outlets_.count(name) != 0; }

    // A touch-up-inside target for a code-made control: a member of this screen, called only
    // while the screen lives.
    template <class T>
    Button::Action target(void (T::*member)(Button&)) {
        std::weak_ptr<T> weak = std::static_pointer_cast<T>(shared_from_this());
        return [weak, member](Button& sender) { if (auto self = weak.lock()) ((*self).*member)(sender); };
    }
    template <class T>
    Button::Action target(void (T::*member)()) {
        std::weak_ptr<T> weak = std::static_pointer_cast<T>(shared_from_this());
        return [weak, member](Button&) { if (auto self = weak.lock()) ((*self).*member)(); };
    }

protected:
    // A strong outlet; the view's identifier becomes `name`.
    template <class V>
    void outlet(const std::string& name, std::shared_ptr<V>& member) {
        outlets_[name] = [&member](const std::shared_ptr<View>& v) {
            member = std::dynamic_pointer_cast<V>(v);
            return member != nullptr;
        };
    }
    template <class V>
    void weakOutlet(const std::string& name, std::weak_ptr<V>& member) {
        outlets_[name] = [&member](const std::shared_ptr<View>& v) {
            auto cast = std::dynamic_pointer_cast<V>(v);
            member = cast;
            return cast != nullptr;
        };
    }
    void action(const std::string& name, std::function<void(View* sender)> fn) { actions_[name] = std::move(fn); }
    void setView(std::shared_ptr<View> view) { view_ = std::move(view); }

private:
    friend class NavigationController;
    friend class Window;
    std::string nibName_;
    std::shared_ptr<View> view_;
    NavigationController* navigationController_ = nullptr;
    NavigationItem navigationItem_;
    // The frame the navigation controller last gave the view; a screen that has set another
    // keeps its own.
    std::optional<Rect> placedFrame_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    std::map<std::string, std::function<bool(const std::shared_ptr<View>&)>> outlets_;
    std::map<std::string, std::function<void(View*)>> actions_;
};

// The one navigation controller. Pushes and pops change the stack at once and call the
// appearance hooks; requests made while one is being applied (from inside viewWillAppear, say)
// are queued and applied in order afterwards. Animated changes slide for 0.35 s on screen.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;
    const char* className() const override { return "NavigationController"; }

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    void popViewControllerAnimated(bool animated);
    void popToRootViewControllerAnimated(bool animated);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The bar, 44 points high, when shown; its buttons come from the top screen's item.
    std::shared_ptr<View> navigationBar() const { return bar_; }

    void loadView() override;
    // The appearance hooks pass on to the top screen (the window and modal presentation call
    // them on the navigation controller).
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) override;

private:
    enum class Op { Push, Pop, PopToRoot };
    struct Request { Op op; std::shared_ptr<ViewController> controller; bool animated; };
    void request(Request r);
    void drain();
    void apply(const Request& r);
    void show(const std::shared_ptr<ViewController>& incoming, const std::shared_ptr<ViewController>& outgoing,
              bool animated, bool forward);
    void layoutBar();
    Rect childFrame() const;
    // Frames a screen's view under the bars, unless the screen has changed it since.
    void place(ViewController& child, bool always);
    void placeTop();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::vector<Request> pending_;
    bool applying_ = false;
    bool barHidden_ = false;
    std::shared_ptr<View> bar_;
};

} // namespace platform
