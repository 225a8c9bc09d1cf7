#pragma once
#include "Canvas.h"
#include "Geometry.h"
#include "platform/foundation/Clock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class AnimationTransaction;
class Window;

// One animated change of a property: drawn from `from` to the model value.
template <class T>
struct PropertyAnimation {
    T from{};
    std::shared_ptr<AnimationTransaction> transaction;
};

// A rectangle on the screen with subviews. A view owns its subviews. The model values
// (frame, transform, alpha) change at once, also inside an animation; only drawing
// interpolates. The frame reads back exactly as it was set, whatever the transform.
class View : public std::enable_shared_from_this<View> {
public:
    View() = default;
    explicit View(Rect frame) : frame_(frame) {}
    // Subviews that outlive this view are told they have no superview any more.
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The class name shown by `dump`.
    virtual const char* className() const { return "View"; }

    Rect frame() const { return frame_; }
    void setFrame(Rect frame);
    Rect bounds() const { return {0, 0, frame_.width, frame_.height}; }
    Point center() const { return frame_.center(); }
    void setCenter(Point c);
    const Transform& transform() const { return transform_; }
    void setTransform(Transform t);
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool isHidden() const { return hidden_; }
    void setHidden(bool h) { hidden_ = h; }
    bool userInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool e) { interaction_ = e; }
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool c) { clips_ = c; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    // The member or outlet name that holds the view; scripts tap by it.
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c) { background_ = c; }

    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    // Adding a view that is already a subview brings it to the front.
    void addSubview(std::shared_ptr<View> view);
    void insertSubviewAt(std::shared_ptr<View> view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(View& view);
    void sendSubviewToBack(View& view);
    // Depth-first, the receiver first.
    std::shared_ptr<View> viewWithTag(int tag);
    std::shared_ptr<View> viewWithIdentifier(const std::string& id);
    bool isDescendantOf(const View& other) const;
    Window* window() const;

    // This view's coordinates (origin at its top left corner) to its superview's, and to the
    // topmost ancestor's; with presentation values at `now` when given.
    Affine toSuperview(std::optional<Millis> now = std::nullopt) const;
    Affine toRoot(std::optional<Millis> now = std::nullopt) const;
    // Front to back; a point in this view's coordinates. Hidden, transparent (alpha < 0.01)
    // and non-interactive views take no touches, nor do their subviews.
    virtual View* hitTest(Point local);
    bool pointInside(Point local) const { return bounds().contains(local); }

    // Touch handling; `inside` tells whether the touch ended within the view.
    virtual void touchBegan(Point) {}
    virtual void touchEnded(Point, bool /*inside*/) {}
    virtual void touchCancelled() {}

    // Drawing with presentation values at `now`.
    void drawTree(Canvas& canvas, const Affine& parentToWindow, float parentAlpha, Millis now) const;
    virtual void drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const;

    Rect presentationFrame(Millis now) const;
    Transform presentationTransform(Millis now) const;
    double presentationAlpha(Millis now) const;
    bool isAnimating() const;
    // Called by the animation system when a transaction ends or is replaced.
    void clearAnimations(const AnimationTransaction& transaction);

    // The `dump` entry: class, id, tag, frame, hidden, text/title, image, subviews.
    nlohmann::json describe() const;
    virtual void describeContent(nlohmann::json&) const {}

private:
    Rect frame_;
    Transform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    bool interaction_ = true;
    bool clips_ = false;
    int tag_ = 0;
    std::string identifier_;
    Color background_ = Color::clear();
    std::vector<std::shared_ptr<View>> subviews_;
    View* superview_ = nullptr;

    std::optional<PropertyAnimation<Rect>> frameAnimation_;
    std::optional<PropertyAnimation<Transform>> transformAnimation_;
    std::optional<PropertyAnimation<double>> alphaAnimation_;

protected:
    // Windows have no superview but are the root of drawing and hit testing.
    friend class Window;
};

} // namespace platform
