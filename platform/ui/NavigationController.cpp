/*
 * Keeps a stack of screens and shows the top one in a container view, behind a bar rebuilt from
 * that screen's item. Pushes and pops become queued requests; drain() takes them in order and
 * apply() either edits the stack alone, while no view is loaded, or hands over to show(), which
 * runs the hooks and swaps the views. applying_ marks a request or appearance in progress, so
 * requests made meanwhile wait for a later turn of drain(). Screens on the stack point back here
 * with a raw pointer, set on entry and cleared when they leave or this controller dies.
 */
#include "Animation.h"
#include "Application.h"
#include "ViewController.h"
#include "Window.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace platform {

namespace {

constexpr double kBarHeight = 44;
constexpr double kSlideSeconds = 0.35;

// Sets a flag for the length of a scope, restoring it even when a screen's hook throws.
class FlagScope {
public:
    // Saving the old value lets scopes nest: an inner scope entered with the flag already true
    // leaves it true on exit.
    explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

// Works inward from one edge, with 6 points at the edge and between items. On a bar 320 wide,
// right items of widths 60 and 50 get x = 254 and x = 198, so the first right item is the
// outermost.
void layOutItems(View& bar, const std::vector<std::shared_ptr<Button>>& items, bool fromLeft) {
    double x = fromLeft ? 6 : bar.bounds().width - 6;
    for (const auto& item : items) {
        if (!item) continue;
        Rect f = item->frame();
        // A missing size is filled in and stored in the button by setFrame() below, so later
        // layouts find it there.
        if (f.width <= 0) f.width = 60;
        if (f.height <= 0) f.height = 30;
        f.y = (kBarHeight - f.height) / 2;
        if (fromLeft) {
            f.x = x;
            x += f.width + 6;
        } else {
            x -= f.width;
            f.x = x;
            x -= 6;
        }
        item->setFrame(f);
        bar.addSubview(item);
    }
}

} // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    const Rect screen = Screen::mainBounds();
    bar_ = std::make_shared<View>(Rect{0, Window::kStatusBarHeight, screen.width, kBarHeight});
    bar_->setIdentifier("navigationBar");
    bar_->setBackgroundColor(Color{0.22f, 0.30f, 0.44f, 1});
    if (root) {
        // Must come before the move, which leaves `root` null.
        root->navigationController_ = this;
        stack_.push_back(std::move(root));
    }
}

// A screen held elsewhere can outlive this controller, so its raw back pointer is cleared, unless
// it already names another controller.
NavigationController::~NavigationController() {
    for (const auto& c : stack_)
        if (c->navigationController_ == this) c->navigationController_ = nullptr;
}

void NavigationController::loadView() {
    const Rect screen = Screen::mainBounds();
    auto container = std::make_shared<View>(Rect{0, 0, screen.width, screen.height});
    container->setBackgroundColor(Color::black());
    // Set before the top screen loads: childFrame() measures this view, and a call to view() from
    // that screen's viewDidLoad would otherwise start loadView() again.
    setView(container);
    bar_->setFrame({0, Window::kStatusBarHeight, screen.width, kBarHeight});
    container->addSubview(bar_);
    // Requests made by the top screen's own set-up wait for its first appearance.
    FlagScope applying(applying_);
    if (!stack_.empty()) {
        ViewController& top = *stack_.back();
        // Index 0 puts the screen behind the bar added above.
        container->insertSubviewAt(top.view(), 0);
        place(top, true);
    }
    layoutBar();
}

// Remembers the frame it gives. Without `always`, a view whose frame no longer equals the
// remembered one keeps its own; a view not placed before is framed in either case.
void NavigationController::place(ViewController& child, bool always) {
    if (!child.view_) return;
    if (!always && child.placedFrame_ && child.view_->frame() != *child.placedFrame_) return;
    child.placedFrame_ = childFrame();
    child.view_->setFrame(*child.placedFrame_);
}

// The bar's height is added to the top and taken from the height, so the bottom edge stays put
// when the bar comes or goes.
Rect NavigationController::childFrame() const {
    const Rect screen = view_ ? view_->bounds() : Screen::mainBounds();
    const double top = Window::kStatusBarHeight + (barHidden_ ? 0 : kBarHeight);
    return {0, top, screen.width, screen.height - top};
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller) return;
    request({Op::Push, std::move(controller), animated});
}

void NavigationController::popViewControllerAnimated(bool animated) { request({Op::Pop, nullptr, animated}); }

void NavigationController::popToRootViewControllerAnimated(bool animated) {
    request({Op::PopToRoot, nullptr, animated});
}

// Outside a transition the request is applied before this returns; while applying_ is set it only
// joins the queue.
void NavigationController::request(Request r) {
    pending_.push_back(std::move(r));
    drain();
}

void NavigationController::drain() {
    // Keeps this controller alive while its screens' hooks run.
    const auto self = weak_from_this().lock();
    // A nested call stops at the flag, and the outer loop sees what the hooks queued because it
    // tests pending_ again after each request.
    while (!applying_ && !pending_.empty()) {
        // Taken out of the queue before it is applied, since hooks may append to pending_ and move
        // its elements.
        const Request r = std::move(pending_.front());
        pending_.erase(pending_.begin());
        // Lasts for one turn of the loop; if the flag stayed up, the next request would not be
        // reached.
        FlagScope applying(applying_);
        apply(r);
    }
}

void NavigationController::apply(const Request& r) {
    switch (r.op) {
    case Op::Push: {
        // A screen is on the stack at most once, which lets show() find where to cut by pointer.
        if (std::find(stack_.begin(), stack_.end(), r.controller) != stack_.end()) {
            log(std::string("navigation: ") + r.controller->className() + " is already on the stack");
            return;
        }
        const std::shared_ptr<ViewController> outgoing = stack_.empty() ? nullptr : stack_.back();
        // Set before the view loads, so viewDidLoad can already use navigationController().
        r.controller->navigationController_ = this;
        if (!view_) { // not on screen: only the stack changes
            stack_.push_back(r.controller);
            return;
        }
        r.controller->view();
        show(r.controller, outgoing, r.animated, true);
        return;
    }
    case Op::Pop:
    case Op::PopToRoot: {
        // The root is not popped: with fewer than two screens the request is dropped.
        if (stack_.size() < 2) return;
        const std::shared_ptr<ViewController> outgoing = stack_.back();
        // With A, B, C on the stack, C is outgoing either way; Pop brings back B and PopToRoot
        // brings back A.
        const std::shared_ptr<ViewController> incoming = r.op == Op::Pop ? stack_[stack_.size() - 2] : stack_.front();
        if (!view_) {
            // Back pointers are cleared first because resize() may release the last reference to a
            // screen. With four screens, Pop clears index 3 and PopToRoot clears 1 to 3.
            for (std::size_t i = (r.op == Op::Pop ? stack_.size() - 1 : 1); i < stack_.size(); ++i)
                stack_[i]->navigationController_ = nullptr;
            stack_.resize(r.op == Op::Pop ? stack_.size() - 1 : 1);
            return;
        }
        show(incoming, outgoing, r.animated, false);
        return;
    }
    }
}

// Runs one transition in a fixed order: "will" hooks, stack change, framing and adding the view,
// slide or plain swap, "did" hooks. The "will" hooks therefore still see the old stack and the
// "did" hooks the new one. `outgoing` is null for a push onto an empty stack.
void NavigationController::show(const std::shared_ptr<ViewController>& incoming,
                                const std::shared_ptr<ViewController>& outgoing, bool animated, bool forward) {
    const std::shared_ptr<View> in = incoming->view();
    if (outgoing) outgoing->viewWillDisappear(animated);
    incoming->viewWillAppear(animated);

    // Keeps popped screens alive until their back pointers are cleared at the end.
    std::vector<std::shared_ptr<ViewController>> removed;
    if (forward) {
        stack_.push_back(incoming);
    } else {
        // Found for certain: apply() took `incoming` from this stack, and requests made by the
        // hooks above are only queued.
        const auto keep = std::find(stack_.begin(), stack_.end(), incoming);
        removed.assign(keep + 1, stack_.end());
        stack_.erase(keep + 1, stack_.end());
    }

    // A pushed view is framed under the bars; one that comes back is framed again only if
    // its screen has not set a frame of its own.
    place(*incoming, forward);
    view_->addSubview(in);
    // addSubview() puts the view in front of its siblings, the bar included.
    view_->bringSubviewToFront(*bar_);
    layoutBar();

    // Reads view_ directly, since view() would load a view only to remove it.
    const std::shared_ptr<View> out = outgoing && outgoing->isViewLoaded() ? outgoing->view_ : nullptr;
    if (animated && out && out != in) {
        const double width = view_->bounds().width;
        const double sign = forward ? 1 : -1;
        // Placed off screen before the animation block, so the slide starts there. On a width of
        // 320 a push moves the new view from 320 to 0 and the old one from 0 to -320; a pop
        // mirrors both.
        in->setTransform(Transform::translation(sign * width, 0));
        // The completion holds weak references, so a pending slide keeps neither the controller
        // nor the old view alive.
        std::weak_ptr<NavigationController> weakSelf =
            std::static_pointer_cast<NavigationController>(weak_from_this().lock());
        std::weak_ptr<View> weakOut = out;
        Animation::animate(kSlideSeconds, [&] {
            in->setTransform(Transform::identity());
            out->setTransform(Transform::translation(-sign * width, 0));
        }, [weakSelf, weakOut](bool) {
            const auto view = weakOut.lock();
            if (!view) return;
            const auto self = weakSelf.lock();
            // A later transition may have brought this view back on top: it is that one's now.
            if (self && self->topViewController() && self->topViewController()->view_ == view) return;
            view->setTransform(Transform::identity());
            // If the screen's view has meanwhile moved to another parent, it is left there.
            if (!self || view->superview() == self->view_.get()) view->removeFromSuperview();
        });
    } else {
        // An interrupted slide may have left an offset on this view.
        in->setTransform(Transform::identity());
        if (out && out != in) {
            out->setTransform(Transform::identity());
            out->removeFromSuperview();
        }
    }

    if (outgoing) outgoing->viewDidDisappear(animated);
    incoming->viewDidAppear(animated);
    // The hooks may have shown or hidden the bar, and setNavigationBarHidden() leaves the framing
    // to this call while applying_ is set.
    placeTop();
    // Screens that left the stack no longer have a navigation controller.
    for (const auto& c : removed)
        if (c->navigationController_ == this && std::find(stack_.begin(), stack_.end(), c) == stack_.end())
            c->navigationController_ = nullptr;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
    if (hidden == barHidden_) return;
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    if (!hidden) layoutBar();
    // Outside a transition the screen on show makes room for the bar (or takes the room back);
    // during one, the incoming view is framed as it is added.
    if (!applying_) placeTop();
}

// Does nothing until the top view is in this container; the frame is given when the view is added.
void NavigationController::placeTop() {
    if (!view_ || stack_.empty() || !stack_.back()->view_) return;
    if (stack_.back()->view_->superview() == view_.get()) place(*stack_.back(), false);
}

// Rebuilds the bar's contents from the top screen's item. Changing an item does not call this; it
// runs on load, in each transition that show() performs and when the bar is shown again.
void NavigationController::layoutBar() {
    bar_->setHidden(barHidden_);
    // Loops over a copy because removeFromSuperview() erases from the bar's own list.
    for (const auto& sub : std::vector<std::shared_ptr<View>>(bar_->subviews())) sub->removeFromSuperview();
    if (stack_.empty()) return;
    NavigationItem& item = stack_.back()->navigationItem();
    const double width = bar_->bounds().width;
    auto title = std::make_shared<Label>();
    // Leaves 80 points on each side for buttons: a 320 wide bar gives a title 160 wide, and one
    // under 160 gives width 0 rather than a negative one.
    title->setFrame({80, 0, std::max(0.0, width - 160), kBarHeight});
    title->setBackgroundColor(Color::clear());
    title->setTextColor(Color::white());
    title->setBoldSystemFont(20);
    title->setTextAlignment(TextAlignment::Center);
    title->setAdjustsFontSizeToFitWidth(true);
    title->setMinimumFontSize(12);
    title->setText(item.title);
    title->setIdentifier("navigationTitle");
    bar_->addSubview(title);
    layOutItems(*bar_, item.leftItems, true);
    layOutItems(*bar_, item.rightItems, false);
}

void NavigationController::viewWillAppear(bool animated) {
    if (stack_.empty()) return;
    // A push or pop asked for by the appearing screen waits until its appearance is over.
    FlagScope applying(applying_);
    const auto top = stack_.back();
    top->viewWillAppear(animated);
    placeTop(); // the screen may have shown or hidden the bar
}

void NavigationController::viewDidAppear(bool animated) {
    if (!stack_.empty()) {
        FlagScope applying(applying_);
        const auto top = stack_.back();
        top->viewDidAppear(animated);
        placeTop();
    }
    // Outside the block above, so the flag is restored first; this applies what loadView() and the
    // appearance hooks left in the queue.
    drain();
}

void NavigationController::viewWillDisappear(bool animated) {
    if (stack_.empty()) return;
    // The local reference keeps the screen alive if its hook pops it.
    const auto top = stack_.back();
    top->viewWillDisappear(animated);
}

void NavigationController::viewDidDisappear(bool animated) {
    if (stack_.empty()) return;
    const auto top = stack_.back();
    top->viewDidDisappear(animated);
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) {
    return stack_.empty() ? o == InterfaceOrientation::Portrait
                          : stack_.back()->shouldAutorotateToInterfaceOrientation(o);
}

} // namespace platform
