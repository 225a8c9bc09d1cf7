/*
 * Implements a tree of rectangles in which parents own their subviews and each subview has a raw
 * pointer back, kept in step by the methods that add and remove. Setters store the model value at
 * once; inside an animation group they also record the value drawn at that moment, and the
 * presentation methods blend from it to the model. Frame and transform combine into one affine map
 * shared by coordinate conversion, hit testing and drawing. Hit testing uses model values and goes
 * front to back, drawing uses presentation values and goes back to front.
 */
#include "View.h"

#include "Animation.h"
#include "MainLoopTime.h"
#include "Window.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

Rect lerp(const Rect& from, const Rect& to, double t) {
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return {mix(from.x, to.x), mix(from.y, to.y), mix(from.width, to.width), mix(from.height, to.height)};
}

double lerp(double from, double to, double t) { return from + (to - from) * t; }

// The end of the blend is the model itself, so nothing needs writing back when the transaction
// ends. An alpha going from 1 to a model value of 0 draws as 0.75 at progress 0.25.
template <class T>
T presentation(const std::optional<PropertyAnimation<T>>& animation, const T& model, Millis now) {
    if (!animation || !Animation::enabled()) return model;
    const AnimationTransaction& transaction = *animation->transaction;
    if (transaction.ended()) return model;
    const double progress = transaction.progressAt(now);
    if constexpr (std::is_same_v<T, Transform>)
        return Transform::lerp(animation->from, model, progress);
    else
        return lerp(animation->from, model, progress);
}

template <class T>
bool liveAnimation(const std::optional<PropertyAnimation<T>>& animation) {
    return animation && !animation->transaction->ended();
}

// Maps a view's own coordinates to its superview's: the transform acts about the centre.
Affine placement(const Rect& frame, const Transform& t) {
    const double c = std::cos(t.angle), s = std::sin(t.angle);
    Affine m{c * t.sx, s * t.sx, -s * t.sy, c * t.sy, 0, 0};
    const Point half{frame.width / 2, frame.height / 2};
    // `m` has no translation yet, so this is where rotation and scale alone send the centre; tx
    // and ty then bring it back to the frame's centre plus the transform's offset. A frame at (10,
    // 20) sized 100 by 40 with scale 2 gets tx = -40 and ty = 0, and so covers (-40, 0) to (160,
    // 80), still centred on (60, 40).
    const Point offset = m.apply(half);
    const Point centre = frame.center();
    m.tx = centre.x + t.tx - offset.x;
    m.ty = centre.y + t.ty - offset.y;
    return m;
}

} // namespace

View::~View() {
    for (auto& subview : subviews_) subview->superview_ = nullptr;
}

// A change made inside an open animation group starts from what is drawn now, so that motion
// stays continuous when a newer animation takes over from a running one. Outside a group the
// property jumps and any running animation of it is dropped.
template <class T>
static void recordChange(View& view, std::optional<PropertyAnimation<T>>& slot, const T& drawnNow) {
    auto transaction = Animation::open();
    // Setting a property to B and then C in one group, starting at A, thus animates from A to C.
    if (transaction && slot && slot->transaction == transaction) return; // keeps the group's start value
    // Copied before the slot is cleared, so the replaced transaction can still be notified once
    // the slot has its new content.
    std::shared_ptr<AnimationTransaction> previous = slot ? slot->transaction : nullptr;
    slot.reset();
    if (transaction) {
        slot = PropertyAnimation<T>{drawnNow, transaction};
        transaction->track(view.weak_from_this().lock());
    }
    if (previous && !previous->ended()) previous->released(view);
}

void View::setFrame(Rect frame) {
    if (frameAnimation_ || Animation::open()) {
        // Read before frame_ is overwritten, because the blend runs towards frame_. If x is
        // halfway from 0 to 100 and a new group sets 200, the new motion runs from 50 to 200.
        const Rect drawn = frameAnimation_ ? presentationFrame(mainLoopNow()) : frame_;
        recordChange(*this, frameAnimation_, drawn);
    }
    frame_ = frame;
}

// Keeps the size and animates as a frame change: a 100 by 40 view centred on (60, 40) gets its
// origin at (10, 20).
void View::setCenter(Point c) { setFrame({c.x - frame_.width / 2, c.y - frame_.height / 2, frame_.width, frame_.height}); }

void View::setTransform(Transform t) {
    if (transformAnimation_ || Animation::open()) {
        const Transform drawn = transformAnimation_ ? presentationTransform(mainLoopNow()) : transform_;
        recordChange(*this, transformAnimation_, drawn);
    }
    transform_ = t;
}

// The value is stored as given; drawTree() limits it to 0 to 1 when drawing.
void View::setAlpha(double a) {
    if (alphaAnimation_ || Animation::open()) {
        const double drawn = alphaAnimation_ ? presentationAlpha(mainLoopNow()) : alpha_;
        recordChange(*this, alphaAnimation_, drawn);
    }
    alpha_ = a;
}

void View::addSubview(std::shared_ptr<View> view) {
    // If `view` is an ancestor of this one, adding it would close a loop and walks up the
    // superviews would not end.
    if (!view || view.get() == this || isDescendantOf(*view)) return; // no cycles
    if (view->superview_ == this) {
        bringSubviewToFront(*view);
        return;
    }
    // A view has one parent at a time. The `view` argument keeps it alive while it is between
    // parents.
    view->removeFromSuperview();
    view->superview_ = this;
    subviews_.push_back(std::move(view));
}

void View::insertSubviewAt(std::shared_ptr<View> view, std::size_t index) {
    if (!view || view.get() == this || isDescendantOf(*view)) return;
    // Removal comes first, so for a view already here the index counts its siblings without it:
    // with A, B, C, inserting A at 2 gives B, C, A. An index past the end appends.
    view->removeFromSuperview();
    view->superview_ = this;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                     std::move(view));
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (parent == nullptr) return;
    superview_ = nullptr;
    auto& siblings = parent->subviews_;
    auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; });
    if (found == siblings.end()) return;
    // The parent may hold the last reference: release it only after the last use of `this`.
    std::shared_ptr<View> keep = std::move(*found);
    // The entry was emptied by the move, so erasing it destroys no view.
    siblings.erase(found);
}

void View::bringSubviewToFront(View& view) {
    auto found = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &view; });
    // Moves one view and keeps the order of the rest: bringing B forward in A, B, C, D gives A, C,
    // D, B. A view that is not a subview is ignored.
    if (found != subviews_.end()) std::rotate(found, found + 1, subviews_.end());
}

void View::sendSubviewToBack(View& view) {
    auto found = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &view; });
    // Sending C back in A, B, C, D gives C, A, B, D.
    if (found != subviews_.end()) std::rotate(subviews_.begin(), found, found + 1);
}

// Tags start at 0, so a search for 0 stops at the first view whose tag was left alone. The
// receiver can return itself only if a shared_ptr owns it; otherwise its match gives null.
std::shared_ptr<View> View::viewWithTag(int tag) {
    if (tag_ == tag) return weak_from_this().lock();
    for (const auto& subview : subviews_)
        if (auto found = subview->viewWithTag(tag)) return found;
    return nullptr;
}

std::shared_ptr<View> View::viewWithIdentifier(const std::string& id) {
    if (identifier_ == id) return weak_from_this().lock();
    for (const auto& subview : subviews_)
        if (auto found = subview->viewWithIdentifier(id)) return found;
    return nullptr;
}

// The walk starts at this view, so a view counts as its own descendant.
bool View::isDescendantOf(const View& other) const {
    for (const View* v = this; v != nullptr; v = v->superview_)
        if (v == &other) return true;
    return false;
}

Window* View::window() const {
    const View* root = this;
    while (root->superview_ != nullptr) root = root->superview_;
    // Compared by name so that views work without the window code linked in.
    if (std::strcmp(root->className(), "Window") != 0) return nullptr;
    // The cast rests on the name test above: a class whose className() is "Window" must really be
    // a Window.
    return static_cast<Window*>(const_cast<View*>(root));
}

Affine View::toSuperview(std::optional<Millis> now) const {
    if (now) return placement(presentationFrame(*now), presentationTransform(*now));
    return placement(frame_, transform_);
}

Affine View::toRoot(std::optional<Millis> now) const {
    Affine result;
    // Stops below the topmost view, whose own frame and transform are left out; the result is in
    // that view's coordinates, and for the topmost view itself the map stays at its default.
    for (const View* v = this; v->superview_ != nullptr; v = v->superview_) result = v->toSuperview(now).after(result);
    return result;
}

View* View::hitTest(Point local) {
    // The bounds are tested before the subviews, so the part of a subview that sticks out of its
    // parent takes no touches, whatever clips_ says.
    if (hidden_ || alpha_ < 0.01 || !interaction_ || !pointInside(local)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View& subview = **it;
        // The inverse map takes the point into the subview's coordinates. It uses model values, so
        // during a slide touches land where the view will end up.
        if (View* hit = subview.hitTest(subview.toSuperview().inverted().apply(local))) return hit;
    }
    return this;
}

void View::drawTree(Canvas& canvas, const Affine& parentToWindow, float parentAlpha, Millis now) const {
    if (hidden_) return;
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25, and a view that is nearly
    // transparent hides its whole subtree.
    const float alpha = parentAlpha * static_cast<float>(std::clamp(presentationAlpha(now), 0.0, 1.0));
    if (alpha <= 0.001f) return;
    const Rect drawnFrame = presentationFrame(now);
    const Affine toWindow = parentToWindow.after(placement(drawnFrame, presentationTransform(now)));
    // While the size animates the content is stretched from the model bounds, as a layer's
    // contents are; subviews keep their own frames.
    Affine contentToWindow = toWindow;
    // A model width of 200 drawn at 150 scales the content by 0.75. The size checks avoid dividing
    // by zero.
    if (frame_.width > 0 && frame_.height > 0 && drawnFrame.size() != frame_.size())
        contentToWindow = toWindow.after(Affine{drawnFrame.width / frame_.width, 0, 0, drawnFrame.height / frame_.height, 0, 0});
    if (background_.a > 0) canvas.fillRect(bounds(), contentToWindow, background_, alpha);
    drawContent(canvas, contentToWindow, alpha);
    for (const auto& subview : subviews_) subview->drawTree(canvas, toWindow, alpha, now);
}

void View::drawContent(Canvas&, const Affine&, float) const {}

Rect View::presentationFrame(Millis now) const { return presentation(frameAnimation_, frame_, now); }

Transform View::presentationTransform(Millis now) const { return presentation(transformAnimation_, transform_, now); }

double View::presentationAlpha(Millis now) const { return presentation(alphaAnimation_, alpha_, now); }

bool View::isAnimating() const {
    return liveAnimation(frameAnimation_) || liveAnimation(transformAnimation_) || liveAnimation(alphaAnimation_);
}

// Slots of other transactions are kept, so a property taken over by a newer group goes on
// animating when the older one ends.
void View::clearAnimations(const AnimationTransaction& transaction) {
    auto clear = [&](auto& slot) {
        if (slot && slot->transaction.get() == &transaction) slot.reset();
    };
    clear(frameAnimation_);
    clear(transformAnimation_);
    clear(alphaAnimation_);
}

// Reports model values, so a dump taken during an animation shows the final frame.
nlohmann::json View::describe() const {
    nlohmann::json out = nlohmann::json::object();
    out["class"] = className();
    if (!identifier_.empty()) out["id"] = identifier_;
    out["tag"] = tag_;
    out["frame"] = {frame_.x, frame_.y, frame_.width, frame_.height};
    out["hidden"] = hidden_;
    describeContent(out);
    nlohmann::json subviews = nlohmann::json::array();
    for (const auto& subview : subviews_) subviews.push_back(subview->describe());
    out["subviews"] = std::move(subviews);
    return out;
}

} // namespace platform
