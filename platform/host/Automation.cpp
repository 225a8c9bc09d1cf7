/*
 * Carries out commands against the key window: taps, alert buttons, waits, life-cycle changes,
 * screenshots and a state dump. A named view is searched for front to back, its centre is carried
 * to window coordinates, and the window's own hit test must agree before the tap is sent. Input
 * runs as a run loop turn, and settle() then runs the tasks that are due, so the next command sees
 * their results. A command that cannot be done throws AutomationError, while find and dump answer
 * with null or an empty state when there is no window.
 */
#include "Automation.h"

#include "LifeCycle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

#include <charconv>
#include <thread>

namespace platform {

namespace {

// Accepts a text only when all of it is a decimal int: "12" gives 12 and "-3" gives -3. "12a",
// "+5", an empty text and a number too large for int give nothing, and the caller then treats the
// text as an identifier.
std::optional<int> asTag(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// A view fainter than 0.01 counts as hidden. frontmostMatch tests this at each level before going
// deeper, so a hidden parent rules out its whole subtree.
bool visible(const View& v) { return !v.isHidden() && v.alpha() >= 0.01; }

// The frontmost match in drawing order: later subviews and children draw over earlier ones.
View* frontmostMatch(View& v, const std::function<bool(const View&)>& matches) {
    if (!visible(v)) return nullptr;
    const auto& subs = v.subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (View* found = frontmostMatch(**it, matches)) return found;
    }
    // The view itself comes last because its subviews are drawn over it.
    return matches(v) ? &v : nullptr;
}

bool takesTouches(const View& v) {
    // One ancestor with interaction turned off is enough to keep touches from the view, so the
    // whole chain up to the root is checked.
    for (const View* at = &v; at; at = at->superview()) {
        if (!at->userInteractionEnabled()) return false;
    }
    return true;
}

// The layers a tap by identifier searches, front first: the frontmost layer, then the
// navigation bar above a screen when it shows.
std::vector<View*> addressableLayers(const Window& window) {
    std::vector<View*> layers;
    View* front = window.frontmostLayer();
    if (front) layers.push_back(front);
    ViewController* screen = window.frontmostController();
    // The bar is added only while the front layer is the screen's own view; with another layer in
    // front, a tap by identifier cannot reach it.
    if (screen && screen->isViewLoaded() && front == screen->view().get()) {
        NavigationController* nav = screen->navigationController();
        if (nav && !nav->isNavigationBarHidden() && nav->navigationBar()) layers.push_back(nav->navigationBar().get());
    }
    return layers;
}

} // namespace

Window& Automation::window() const {
    Window* w = Window::key();
    if (!w) throw AutomationError("there is no window");
    return *w;
}

void Automation::settle() { RunLoop::main().runDue(); }

View* Automation::find(const std::string& idOrTag) const {
    Window* w = Window::key();
    if (!w) return nullptr;
    const auto tag = asTag(idOrTag);
    // A text that reads as a number is compared with tags alone, so "12" does not find a view
    // whose identifier is "12".
    const auto matches = [&](const View& v) { return tag ? v.tag() == *tag : v.identifier() == idOrTag; };
    for (View* layer : addressableLayers(*w)) {
        if (View* found = frontmostMatch(*layer, matches)) return found;
    }
    return nullptr;
}

void Automation::tap(const std::string& idOrTag) {
    Window& w = window();
    View* target = find(idOrTag);
    if (!target) {
        // find passes over views that are not visible. A plain lookup in the same layers tells a
        // view that exists but is hidden from one that is missing, so the error can say which.
        for (View* layer : addressableLayers(w)) {
            const auto tag = asTag(idOrTag);
            if (tag ? layer->viewWithTag(*tag) != nullptr : layer->viewWithIdentifier(idOrTag) != nullptr)
                throw AutomationError("view " + idOrTag + " is hidden");
        }
        std::string where = w.frontmostAlert() ? " (an alert is in front)" : "";
        throw AutomationError("no view " + idOrTag + " on the frontmost screen" + where);
    }
    // The centre is worked out in the view's own coordinates and then mapped to the root's,
    // because the bounds check, the hit test and the tap below all take window points.
    const Point centre = target->toRoot().apply(target->bounds().center());
    if (!w.bounds().contains(centre)) throw AutomationError("view " + idOrTag + " is off the screen");
    View* hit = w.hitTestWindow(centre);
    // A hit on something inside the target counts as a hit on the target, as with a label within a
    // button. Another view, or no hit at all, means the tap would not arrive, and takesTouches
    // only decides which reason is given.
    if (hit != target && !(hit && hit->isDescendantOf(*target))) {
        if (!takesTouches(*target)) throw AutomationError("view " + idOrTag + " takes no touches");
        throw AutomationError("view " + idOrTag + " is covered");
    }
    RunLoop::main().performTurn([&w, centre] { w.tap(centre); });
    settle();
}

void Automation::tapAt(Point p) {
    Window& w = window();
    RunLoop::main().performTurn([&w, p] { w.tap(p); });
    settle();
}

void Automation::alert(int index) {
    Window& w = window();
    if (w.alerts().empty()) throw AutomationError("no alert is shown");
    // Shares ownership of the alert, so it stays alive while its button is handled even if the
    // window drops it from the list.
    std::shared_ptr<AlertView> front = w.alerts().back();
    const int count = static_cast<int>(front->buttonTitles().size());
    // Buttons count from 0: with two buttons, 0 and 1 are accepted and 2 throws.
    if (index < 0 || index >= count)
        throw AutomationError("the alert has no button " + std::to_string(index) + " (it has " +
                              std::to_string(count) + ")");
    RunLoop::main().performTurn([&front, index] { front->tapButton(index); });
    settle();
}

void Automation::wait(Millis ms) {
    if (ms < 0) throw AutomationError("cannot wait a negative time");
    RunLoop& loop = RunLoop::main();
    // Checked before the hook, so a wait on the manual clock does not enter the real event loop
    // even when waitRealTime is set.
    if (dynamic_cast<ManualClock*>(&loop.clock())) {
        loop.runUntil(loop.now() + ms);
        settle();
        return;
    }
    if (hooks_.waitRealTime) {
        if (!hooks_.waitRealTime(ms)) throw AutomationError("the window was closed");
        return;
    }
    // Real time without an event loop: sleep from one due task to the next.
    const Millis end = loop.now() + ms;
    for (Millis now = loop.now(); now < end; now = loop.now()) {
        // With the end at 1000 and a task due at 300, this sleeps until 300, runs the task and
        // asks again, since the task may have scheduled another. With nothing due it sleeps to the
        // end, and an overdue task runs without any sleep.
        const Millis until = std::min(end, loop.nextDue().value_or(end));
        if (until > now) std::this_thread::sleep_for(std::chrono::milliseconds(until - now));
        loop.runDue();
    }
}

void Automation::background() { sendToBackground(Application::shared()); settle(); }
void Automation::foreground() { bringToForeground(Application::shared()); settle(); }
void Automation::resign() { sendResignActive(Application::shared()); settle(); }
void Automation::activate() { sendBecomeActive(Application::shared()); settle(); }

bool Automation::openURL(const std::string& url) {
    const bool handled = Application::shared().handOpenURL(url);
    settle();
    return handled;
}

void Automation::screenshot(const std::filesystem::path& file) {
    window(); // there must be a window to see
    // A hook that is not set and a hook that returns nothing lead to the same error.
    std::optional<PixelBuffer> pixels = hooks_.capture ? hooks_.capture() : std::nullopt;
    if (!pixels) throw AutomationError("this backend takes no screenshots");
    ImageCodec* codec = ImageCodec::installed();
    if (!codec) throw AutomationError("no image encoder is installed");
    if (!codec->savePng(*pixels, file)) throw AutomationError("could not write " + file.string());
}

nlohmann::json Automation::dump() const {
    using nlohmann::json;
    // All four keys are present from the start, so a reader finds them even when there is no
    // window.
    json out = {{"screens", json::array()}, {"modal", nullptr}, {"views", nullptr}, {"alerts", json::array()}};
    const Window* w = Window::key();
    if (!w) return out;

    if (const auto& root = w->rootViewController()) {
        if (auto* nav = dynamic_cast<const NavigationController*>(root.get())) {
            for (const auto& screen : nav->viewControllers()) out["screens"].push_back(screen->className());
        } else {
            out["screens"].push_back(root->className());
        }
    }
    if (!w->modals().empty()) out["modal"] = w->modals().back()->className();
    // A sheet is described in place of the screen below it. Without a sheet, a screen whose view
    // is not loaded leaves "views" null.
    if (!w->sheets().empty()) {
        out["views"] = w->sheets().back()->describe();
    } else if (ViewController* screen = w->frontmostController(); screen && screen->isViewLoaded()) {
        out["views"] = screen->view()->describe();
    }
    for (const auto& alert : w->alerts()) {
        out["alerts"].push_back({{"title", alert->title()},
                                 {"message", alert->message()},
                                 {"buttons", alert->buttonTitles()},
                                 {"tag", alert->tag()}});
    }
    return out;
}

} // namespace platform
