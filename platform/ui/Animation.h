#pragma once
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class View;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// One committed group of view changes (a begin/commit pair or one block animation).
class AnimationTransaction : public std::enable_shared_from_this<AnimationTransaction> {
public:
    using DidStop = std::function<void(const std::string& animationId, bool finished)>;

    std::string animationId;
    std::shared_ptr<void> context;
    double duration = 0.2; // seconds, as the platform's default
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    float repeatCount = 0;
    bool autoreverses = false;
    bool beginsFromCurrentState = false;
    // Kept alive until the did-stop call has run.
    std::shared_ptr<void> delegate;
    DidStop didStop;
    std::function<void(bool finished)> completion;

    Millis start = 0; // set at commit
    // Progress 0..1 of the drawn value at `now` (curve, repeats and autoreverse applied).
    double progressAt(Millis now) const;
    Millis endTime() const;
    bool committed() const { return committed_; }
    bool ended() const { return ended_; }

    // The views whose properties this transaction animates.
    void track(const std::shared_ptr<View>& view);
    // A newer animation took over a property of `view`.
    void released(View& view);

    void commit();
    // Ends the transaction, calling did-stop / completion once, as its own turn.
    void finish(bool finished);

private:
    std::vector<std::weak_ptr<View>> views_;
    int liveProperties_ = 0;
    bool committed_ = false;
    bool ended_ = false;
    bool anyReplaced_ = false;
    TaskId endTask_ = 0;
    friend class View;
};

// The view animation API in its two forms.
class Animation {
public:
    // beginAnimations:context: ... commitAnimations. Nested begins form one group.
    static void begin(std::string animationId = "", std::shared_ptr<void> context = nullptr);
    static void setDuration(double seconds);
    static void setDelay(double seconds);
    static void setCurve(AnimationCurve curve);
    static void setRepeatCount(float count);
    static void setRepeatAutoreverses(bool autoreverses);
    static void setBeginsFromCurrentState(bool fromCurrent);
    // setAnimationDelegate: + setAnimationDidStopSelector:; the delegate is kept alive until
    // the call has run. A delegate with no stop action passes an empty `didStop`.
    static void setDelegate(std::shared_ptr<void> delegate, AnimationTransaction::DidStop didStop = {});
    static void commit();

    // animateWithDuration:delay:options:animations:completion:
    static void animate(double duration, double delay, std::function<void()> animations,
                        std::function<void(bool finished)> completion = {},
                        AnimationCurve curve = AnimationCurve::EaseInOut, bool beginFromCurrentState = false);
    static void animate(double duration, std::function<void()> animations,
                        std::function<void(bool finished)> completion = {}) {
        animate(duration, 0, std::move(animations), std::move(completion));
    }

    // The transaction that property changes join now, if one is open.
    static std::shared_ptr<AnimationTransaction> open();
    // Drawing with motion off (tests that want end states only) - changes are still recorded.
    static void setEnabled(bool enabled);
    static bool enabled();
};

} // namespace platform
