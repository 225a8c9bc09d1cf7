#include "Animation.h"

#include "View.h"
#include "MainLoopTime.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct OpenGroup {
    std::shared_ptr<AnimationTransaction> transaction;
    int depth = 0;
};

OpenGroup& openGroup() {
    static OpenGroup group;
    return group;
}

bool& motionEnabled() {
    static bool enabled = true;
    return enabled;
}

double applyCurve(AnimationCurve curve, double t) {
    switch (curve) {
    case AnimationCurve::EaseInOut: return t * t * (3 - 2 * t);
    case AnimationCurve::EaseIn: return t * t;
    case AnimationCurve::EaseOut: return 1 - (1 - t) * (1 - t);
    case AnimationCurve::Linear: return t;
    }
    return t;
}

double cycles(const AnimationTransaction& t) {
    return std::max(1.0, static_cast<double>(t.repeatCount)) * (t.autoreverses ? 2.0 : 1.0);
}

Millis toMillis(double seconds) { return static_cast<Millis>(std::llround(std::max(0.0, seconds) * 1000.0)); }

// Holds a transaction for a run-loop task. If the task is dropped without running (the loop
// was reset), the callbacks are let go so that a delegate that owns the animated views does
// not keep itself alive through them.
struct PendingEnd {
    std::shared_ptr<AnimationTransaction> transaction;
    explicit PendingEnd(std::shared_ptr<AnimationTransaction> t) : transaction(std::move(t)) {}
    ~PendingEnd() {
        if (transaction->ended()) return;
        transaction->delegate.reset();
        transaction->context.reset(); // a context is often one of the animated views
        transaction->didStop = {};
        transaction->completion = {};
    }
    PendingEnd(const PendingEnd&) = delete;
    PendingEnd& operator=(const PendingEnd&) = delete;
};

TaskId postEnd(std::shared_ptr<AnimationTransaction> transaction, bool finished, Millis delay) {
    auto pending = std::make_shared<PendingEnd>(std::move(transaction));
    return RunLoop::main().post([pending, finished] { pending->transaction->finish(finished); }, delay);
}

} // namespace

double AnimationTransaction::progressAt(Millis now) const {
    if (!committed_) return 0;
    if (ended_) return 1;
    const double elapsed = static_cast<double>(now - start - toMillis(delay));
    if (elapsed <= 0) return 0;
    const double length = static_cast<double>(toMillis(duration));
    if (length <= 0 || elapsed >= length * cycles(*this)) return 1;
    double phase = std::fmod(elapsed, autoreverses ? 2 * length : length) / length;
    if (phase > 1) phase = 2 - phase; // the way back of an autoreversing cycle
    return applyCurve(curve, phase);
}

Millis AnimationTransaction::endTime() const {
    return start + toMillis(delay) + static_cast<Millis>(std::llround(static_cast<double>(toMillis(duration)) * cycles(*this)));
}

void AnimationTransaction::track(const std::shared_ptr<View>& view) {
    ++liveProperties_;
    if (!view) return;
    const bool known = std::any_of(views_.begin(), views_.end(),
                                   [&](const std::weak_ptr<View>& v) { return v.lock() == view; });
    if (!known) views_.push_back(view);
}

void AnimationTransaction::released(View&) {
    anyReplaced_ = true;
    if (liveProperties_ > 0) --liveProperties_;
    // Every property was taken over: nothing of this group is moving any more.
    if (liveProperties_ == 0 && committed_ && !ended_) postEnd(shared_from_this(), false, 0);
}

void AnimationTransaction::commit() {
    if (committed_) return;
    committed_ = true;
    start = mainLoopNow();
    if (anyReplaced_ && liveProperties_ == 0)
        postEnd(shared_from_this(), false, 0);
    else
        endTask_ = postEnd(shared_from_this(), true, endTime() - start);
}

void AnimationTransaction::finish(bool finished) {
    if (ended_) return;
    ended_ = true;
    // A still pending end task is left to run as a no-op: cancelling it could destroy the very
    // task that is running this call.
    // A property taken over along the way means the group did not run to its end.
    finished = finished && !anyReplaced_;
    for (const auto& weak : views_)
        if (auto view = weak.lock()) view->clearAnimations(*this);
    views_.clear();
    // Moved out first: the callbacks may start new animations or drop the last owner.
    auto stop = std::move(didStop);
    auto done = std::move(completion);
    auto keepAlive = std::move(delegate);
    didStop = {};
    completion = {};
    if (stop) stop(animationId, finished);
    if (done) done(finished);
}

void Animation::begin(std::string animationId, std::shared_ptr<void> context) {
    OpenGroup& group = openGroup();
    if (group.depth++ > 0) return;
    group.transaction = std::make_shared<AnimationTransaction>();
    group.transaction->animationId = std::move(animationId);
    group.transaction->context = std::move(context);
}

namespace {
template <class F>
void configure(F&& change) {
    if (auto transaction = Animation::open()) change(*transaction);
}
} // namespace

void Animation::setDuration(double seconds) { configure([&](auto& t) { t.duration = seconds; }); }
void Animation::setDelay(double seconds) { configure([&](auto& t) { t.delay = seconds; }); }
void Animation::setCurve(AnimationCurve curve) { configure([&](auto& t) { t.curve = curve; }); }
void Animation::setRepeatCount(float count) { configure([&](auto& t) { t.repeatCount = count; }); }
void Animation::setRepeatAutoreverses(bool autoreverses) { configure([&](auto& t) { t.autoreverses = autoreverses; }); }
void Animation::setBeginsFromCurrentState(bool fromCurrent) {
    configure([&](auto& t) { t.beginsFromCurrentState = fromCurrent; });
}

void Animation::setDelegate(std::shared_ptr<void> delegate, AnimationTransaction::DidStop didStop) {
    configure([&](auto& t) {
        t.delegate = std::move(delegate);
        t.didStop = std::move(didStop);
    });
}

void Animation::commit() {
    OpenGroup& group = openGroup();
    if (group.depth == 0) return;
    if (--group.depth > 0) return;
    auto transaction = std::move(group.transaction);
    group.transaction.reset();
    transaction->commit();
}

void Animation::animate(double duration, double delay, std::function<void()> animations,
                        std::function<void(bool finished)> completion, AnimationCurve curve,
                        bool beginFromCurrentState) {
    // A block animation is its own group, even inside an open begin/commit pair.
    OpenGroup& group = openGroup();
    OpenGroup outer = std::exchange(group, OpenGroup{});
    begin();
    group.transaction->duration = duration;
    group.transaction->delay = delay;
    group.transaction->curve = curve;
    group.transaction->beginsFromCurrentState = beginFromCurrentState;
    group.transaction->completion = std::move(completion);
    auto transaction = group.transaction;
    if (animations) animations();
    group = std::move(outer);
    transaction->commit();
}

std::shared_ptr<AnimationTransaction> Animation::open() { return openGroup().transaction; }

void Animation::setEnabled(bool enabled) { motionEnabled() = enabled; }

bool Animation::enabled() { return motionEnabled(); }

} // namespace platform
