/*
 * Keeps the window's screens, sheets and alerts as one back-to-front stack of subviews, routes
 * touches to the front layer and paints the result. The root controller and the three layer lists
 * hold what is presented, while the subview order decides what covers what, so presenting code
 * updates its list, adds the view and then calls restack to bring the two into line. A press finds
 * a view and remembers it weakly; the release delivers or cancels the touch against whatever is in
 * front by then. Drawing walks the subviews from the back and finishes with the status bar.
 */
#include "Window.h"

#include "Animation.h"
#include "Application.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace platform {

namespace {

Window* keyWindow = nullptr;

constexpr double kModalSlideSeconds = 0.3;

// Screens fill the window under the status bar; a navigation controller places its own
// screens under the status bar and takes the whole window.
Rect screenFrame(const ViewController& controller, Rect bounds) {
    if (dynamic_cast<const NavigationController*>(&controller)) return bounds;
    return {0, Window::kStatusBarHeight, bounds.width, bounds.height - Window::kStatusBarHeight};
}

std::string timeOfDay() {
    std::time_t seconds;
    if (const auto clock = RunLoop::main().sharedClock())
        seconds = static_cast<std::time_t>(clock->wallSeconds());
    else
        seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Hours 0 and 12 both give 12, and 13 gives 1, so midnight reads 12:00 AM and 13:05 reads 1:05
    // PM.
    const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d %s", hour, local.tm_min, local.tm_hour < 12 ? "AM" : "PM");
    return text;
}

void drawSpinner(Canvas& canvas, Point centre, Millis now) {
    constexpr int kSpokes = 8;
    const int lead = static_cast<int>((now / 100) % kSpokes);
    for (int k = 0; k < kSpokes; ++k) {
        const double angle = k * 2 * M_PI / kSpokes;
        const Affine spoke{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), centre.x, centre.y};
        // Age counts how many steps ago a spoke was the lead, and adding kSpokes keeps the
        // remainder from going negative. With lead 2, spoke 2 has age 0 and alpha 1, while spoke 3
        // has age 7 and alpha 0.25.
        const int age = (lead - k + kSpokes) % kSpokes;
        const float alpha = 1.0f - 0.75f * static_cast<float>(age) / (kSpokes - 1);
        canvas.fillRect({-1, -6.5, 2, 3.5}, spoke, Color::white(), alpha);
    }
}

void drawStatusBar(Canvas& canvas, double width, Millis now) {
    const Affine window{};
    canvas.fillRect({0, 0, width, Window::kStatusBarHeight}, window, Color::black(), 1);
    canvas.drawText(timeOfDay(), Font{12, true}, Color::white(), {0, 0, width, Window::kStatusBarHeight},
                    TextAlignment::Center, window, 1);
    // Signal bars on the left, the battery on the right.
    for (int i = 0; i < 4; ++i)
        canvas.fillRect({6.0 + i * 4, 14.0 - i * 2.5, 3, 2.0 + i * 2.5}, window, Color::white(), 1);
    if (Application::shared().isNetworkActivityIndicatorVisible()) drawSpinner(canvas, {32, 10}, now);
    canvas.fillRect({width - 31, 6, 23, 9}, window, Color::white(), 1);
    canvas.fillRect({width - 30, 7, 21, 7}, window, Color::black(), 1);
    canvas.fillRect({width - 29, 8, 17, 5}, window, Color::white(), 1);
    canvas.fillRect({width - 8, 8.5, 2, 4}, window, Color::white(), 1);
}

// Takes `view` out of a layer list and off the window.
template <class V>
void removeLayer(std::vector<std::shared_ptr<V>>& layer, const View& view, const View& window) {
    const auto it = std::find_if(layer.begin(), layer.end(), [&](const auto& v) { return v.get() == &view; });
    if (it == layer.end()) return;
    // The list may hold the last reference, so this copy keeps the view alive until it has been
    // detached.
    const std::shared_ptr<V> keep = *it;
    layer.erase(it);
    if (keep->superview() == &window) keep->removeFromSuperview();
}

} // namespace

Window::Window(Rect frame) : View(frame) { setBackgroundColor(Color::black()); }

// Walks a copy of the subviews, because each removal changes the window's own list.
Window::~Window() {
    if (keyWindow == this) keyWindow = nullptr;
    // Views held elsewhere (a screen keeps its view) must not point back at this window.
    for (const auto& sub : std::vector<std::shared_ptr<View>>(subviews())) sub->removeFromSuperview();
}

Window* Window::key() { return keyWindow; }

// On a key window the new root is shown straight away, at the bottom of the stack under any
// modals; otherwise it waits for makeKeyAndVisible. Passing null just takes the old view out.
void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_) return;
    if (root_ && root_->view_ && root_->view_->superview() == this) root_->view_->removeFromSuperview();
    root_ = std::move(controller);
    if (keyWindow == this && root_) {
        auto v = root_->view();
        v->setFrame(screenFrame(*root_, bounds()));
        insertSubviewAt(v, 0);
        root_->viewWillAppear(false);
        root_->viewDidAppear(false);
    }
}

void Window::makeKeyAndVisible() {
    // Set before the appearance calls, so code run by them already finds this window through
    // key().
    keyWindow = this;
    // Shown once: a second call only makes the window key again.
    if (!root_ || (root_->view_ && root_->view_->superview() == this)) return;
    const auto root = root_;
    auto v = root->view();
    v->setFrame(screenFrame(*root, bounds()));
    insertSubviewAt(v, 0);
    root->viewWillAppear(false);
    root->viewDidAppear(false);
}

// Bringing views to the front in list order leaves the last one topmost. With root, modal A and
// sheet S showing, a newly added modal B sits above S; moving A, B and then S to the front gives
// root, A, B, S.
void Window::restack() {
    if (root_ && root_->view_ && root_->view_->superview() == this) sendSubviewToBack(*root_->view_);
    for (const auto& m : modals_)
        if (m->view_ && m->view_->superview() == this) bringSubviewToFront(*m->view_);
    for (const auto& s : sheets_) bringSubviewToFront(*s);
    for (const auto& a : alerts_) bringSubviewToFront(*a);
}

void Window::pushModal(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller || std::find(modals_.begin(), modals_.end(), controller) != modals_.end()) return;
    const std::shared_ptr<ViewController> covered = modals_.empty() ? root_ : modals_.back();
    const auto v = controller->view();
    v->setFrame(screenFrame(*controller, bounds()));
    if (covered) covered->viewWillDisappear(animated);
    controller->viewWillAppear(animated);
    modals_.push_back(controller);
    addSubview(v);
    restack();
    if (animated) {
        // The view has to start one window height down before the block moves it to identity, or
        // there would be no distance to slide.
        v->setTransform(Transform::translation(0, bounds().height));
        Animation::animate(kModalSlideSeconds, [&] { v->setTransform(Transform::identity()); });
    } else {
        v->setTransform(Transform::identity());
    }
    if (covered) covered->viewDidDisappear(animated);
    controller->viewDidAppear(animated);
}

// Popping B from A, B, C takes B and C away: C is the outgoing screen and A the revealed one.
// Popping A would reveal the root instead.
void Window::popModal(ViewController& controller, bool animated) {
    const auto it = std::find_if(modals_.begin(), modals_.end(), [&](const auto& m) { return m.get() == &controller; });
    if (it == modals_.end()) return;
    // The screen and every screen presented above it leave; the frontmost one is seen going.
    std::vector<std::shared_ptr<ViewController>> leaving(it, modals_.end());
    const std::shared_ptr<ViewController> outgoing = leaving.back();
    const std::shared_ptr<ViewController> revealed = it == modals_.begin() ? root_ : *(it - 1);
    // Only the frontmost leaving screen is told that it disappears, since those beneath it were
    // told when they were covered.
    outgoing->viewWillDisappear(animated);
    if (revealed) revealed->viewWillAppear(animated);
    modals_.erase(it, modals_.end());
    for (const auto& m : leaving) {
        if (!m->view_ || m->view_->superview() != this) continue;
        if (animated && m == outgoing) {
            const std::shared_ptr<View> v = m->view_;
            // The completion holds the view weakly, so a pending slide does not keep it alive.
            // Resetting the transform there lets the same view be presented again without its old
            // offset.
            std::weak_ptr<View> weak = v;
            Animation::animate(kModalSlideSeconds, [&] { v->setTransform(Transform::translation(0, bounds().height)); },
                               [weak](bool) {
                                   if (const auto view = weak.lock()) {
                                       view->removeFromSuperview();
                                       view->setTransform(Transform::identity());
                                   }
                               });
        } else {
            m->view_->removeFromSuperview();
            m->view_->setTransform(Transform::identity());
        }
    }
    outgoing->viewDidDisappear(animated);
    if (revealed) revealed->viewDidAppear(animated);
}

// The sheet joins its list before the pointer is moved into addSubview, and restack then puts it
// below any alert already up.
void Window::presentSheet(std::shared_ptr<View> sheet) {
    if (!sheet || std::find(sheets_.begin(), sheets_.end(), sheet) != sheets_.end()) return;
    sheets_.push_back(sheet);
    addSubview(std::move(sheet));
    restack();
}

void Window::dismissSheet(View& sheet) { removeLayer(sheets_, sheet, *this); }

void Window::showAlert(std::shared_ptr<AlertView> alert) {
    if (!alert || std::find(alerts_.begin(), alerts_.end(), alert) != alerts_.end()) return;
    alert->layoutIn(bounds().size());
    alerts_.push_back(alert);
    addSubview(std::move(alert));
    restack();
}

void Window::removeAlert(AlertView& alert) { removeLayer(alerts_, alert, *this); }

namespace {

const ViewController* frontScreenLayer(const Window& window) {
    return window.modals().empty() ? window.rootViewController().get() : window.modals().back().get();
}

// The screen a layer shows: a navigation controller shows its top screen.
const ViewController* shownScreen(const ViewController* c) {
    if (const auto* nav = dynamic_cast<const NavigationController*>(c))
        if (const ViewController* top = nav->topViewController()) return top;
    return c;
}

// What takes touches, front first: the frontmost layer and, above a navigation controller's
// screen, its bar while it shows.
std::vector<View*> touchLayers(const Window& window) {
    std::vector<View*> layers;
    View* front = window.frontmostLayer();
    if (!front) return layers;
    // An alert or sheet is the only touch layer while it is up, which keeps the screens and the
    // bar under it from taking touches.
    if (window.alerts().empty() && window.sheets().empty()) {
        const auto* nav = dynamic_cast<const NavigationController*>(frontScreenLayer(window));
        if (nav && !nav->isNavigationBarHidden() && nav->navigationBar()) layers.push_back(nav->navigationBar().get());
    }
    layers.push_back(front);
    return layers;
}

} // namespace

View* Window::frontmostLayer() const {
    if (!alerts_.empty()) return alerts_.back().get();
    if (!sheets_.empty()) return sheets_.back().get();
    const ViewController* screen = shownScreen(frontScreenLayer(*this));
    return screen ? screen->view_.get() : nullptr;
}

// Sheets and alerts are not considered, so this gives the screen beneath them.
ViewController* Window::frontmostController() const {
    return const_cast<ViewController*>(shownScreen(frontScreenLayer(*this)));
}

View* Window::hitTestWindow(Point p) {
    for (View* layer : touchLayers(*this)) {
        if (layer->isHidden() || !layer->isDescendantOf(*this)) continue;
        // The inverted transform turns the window point into the layer's own coordinates. A miss
        // on the bar falls through to the screen behind it.
        if (View* hit = layer->hitTest(layer->toRoot().inverted().apply(p))) return hit;
    }
    return nullptr;
}

void Window::touchDown(Point p) {
    touched_ = hitTestWindow(p);
    // Weak because the view may be destroyed between press and release; touchUp then finds nothing
    // and returns.
    touchedRef_ = touched_ ? touched_->weak_from_this() : std::weak_ptr<View>{};
    if (const auto view = touchedRef_.lock()) view->touchBegan(view->toRoot().inverted().apply(p));
}

void Window::touchUp(Point p) {
    const auto view = touchedRef_.lock();
    // Cleared before the view is called, so a handler that starts another touch does not have it
    // wiped afterwards.
    touched_ = nullptr;
    touchedRef_.reset();
    if (!view) return;
    // A layer that came up in front meanwhile (an alert) takes the touch away.
    const auto layers = touchLayers(*this);
    if (std::none_of(layers.begin(), layers.end(), [&](View* layer) { return view->isDescendantOf(*layer); })) {
        view->touchCancelled();
        return;
    }
    const Point local = view->toRoot().inverted().apply(p);
    view->touchEnded(local, view->pointInside(local));
}

void Window::drawWindow(Canvas& canvas, Millis now) const {
    const Affine identity{};
    canvas.fillRect(bounds(), identity, backgroundColor(), 1);
    bool dimmed = false;
    for (const auto& sub : subviews()) {
        // The first alert met dims everything drawn so far, and the flag stops later alerts from
        // darkening it again. This relies on restack keeping the alerts last.
        if (!dimmed && dynamic_cast<const AlertView*>(sub.get())) {
            canvas.fillRect(bounds(), identity, Color{0, 0, 0, 0.45f}, 1);
            dimmed = true;
        }
        sub->drawTree(canvas, identity, 1.0f, now);
    }
    // Drawn last, so it stays above the layers and is not dimmed.
    drawStatusBar(canvas, bounds().width, now);
}

} // namespace platform
