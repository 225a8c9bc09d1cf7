/*
 * Pins down how grouped view changes animate: what a view shows at a given time, when a group
 * reports that it stopped, and who keeps whom alive meanwhile. Changes made between begin and
 * commit, or inside an animate block, set the model values at once, while the presentation getters
 * work out the drawn value for the time they are given. Stop callbacks come from the run loop, so
 * a test has to run the loop up to a time before it looks for them. The clock starts at 1000 ms,
 * and expected times are that start plus delay and duration.
 */
#include "RecordingCanvas.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Controls.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace platform;

namespace {

constexpr double kPi = std::numbers::pi;

// The defaulted comparison lets a test check a whole list of stops, order included, in one
// expectation.
struct Stop {
    std::string id;
    bool finished;
    bool operator==(const Stop&) const = default;
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
        clock->advanceTo(1000);
    }
    // Drops animations still pending, because their recorder callbacks point at this fixture and
    // must not run after it is gone.
    void TearDown() override { RunLoop::main().reset(); }

    AnimationTransaction::DidStop recorder() {
        return [this](const std::string& id, bool finished) { stops.push_back({id, finished}); };
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<Stop> stops;
};

// The key placement: shrink and half a turn, then at once shrink and a full turn.
TEST_F(AnimationTest, ATakenOverAnimationStopsUnfinishedAndTheNewerOneSpinsAFullTurn) {
    auto key = std::make_shared<Button>();
    key->setFrame({0, 400, 40, 40});
    auto delegate = std::make_shared<int>(0);

    Animation::begin("first");
    Animation::setDuration(0.5);
    Animation::setCurve(AnimationCurve::Linear);
    Animation::setDelegate(delegate, recorder());
    key->setTransform(Transform::scale(0.6, 0.6).rotated(kPi));
    key->setFrame({100, 300, 30, 30});
    Animation::commit();

    Animation::begin("second");
    Animation::setDuration(0.5);
    Animation::setCurve(AnimationCurve::Linear);
    Animation::setDelegate(delegate, recorder());
    // The angle is kept as a plain number and not reduced to one turn. As a matrix, 0 and 2 pi
    // would look the same and the key would not spin.
    key->setTransform(Transform::scale(0.6, 0.6).rotated(2 * kPi));
    key->setFrame({100, 300, 30, 30});
    Animation::commit();

    // Model values at once, exactly as set.
    EXPECT_EQ(key->frame(), (Rect{100, 300, 30, 30}));
    EXPECT_DOUBLE_EQ(key->transform().angle, 2 * kPi);

    // Runs the loop without moving the clock: the first group is already due to stop, since the
    // second took over both of its changes.
    RunLoop::main().runUntil(1000);
    EXPECT_EQ(stops, (std::vector<Stop>{{"first", false}}));
    // The newer one started from what was drawn: the untouched key.
    const Transform halfway = key->presentationTransform(1250);
    // 250 of 500 ms is half way: the angle goes from 0 to 2 pi, the scale from 1 to 0.6, x from 0
    // to 100, y from 400 to 300 and the size from 40 to 30.
    EXPECT_DOUBLE_EQ(halfway.angle, kPi);
    EXPECT_DOUBLE_EQ(halfway.sx, 0.8);
    EXPECT_EQ(key->presentationFrame(1250), (Rect{50, 350, 35, 35}));

    RunLoop::main().runUntil(1499);
    EXPECT_EQ(stops.size(), 1u);
    RunLoop::main().runUntil(1500);
    EXPECT_EQ(stops, (std::vector<Stop>{{"first", false}, {"second", true}}));
    EXPECT_FALSE(key->isAnimating());
    EXPECT_EQ(key->presentationTransform(1500), key->transform());
}

TEST_F(AnimationTest, ATakeOverMidFlightStartsFromTheDrawnValue) {
    View view(Rect{0, 0, 10, 10});
    Animation::animate(1.0, 0, [&] { view.setAlpha(0); }, {}, AnimationCurve::Linear);
    RunLoop::main().runUntil(1250);
    Animation::animate(1.0, 0, [&] { view.setAlpha(1); }, {}, AnimationCurve::Linear);
    // A quarter of the first fade leaves 0.75. The second runs from there to 1 between 1250 and
    // 2250, so at 1750 it has covered half of the remaining 0.25, giving 0.875.
    EXPECT_DOUBLE_EQ(view.presentationAlpha(1250), 0.75);
    EXPECT_DOUBLE_EQ(view.presentationAlpha(1750), 0.875);
}

TEST_F(AnimationTest, DidStopRunsOnceAtTheEndTimeAndKeepsTheDelegateAliveUntilThen) {
    auto label = std::make_shared<Label>();
    auto delegate = std::make_shared<std::string>("screen");
    std::weak_ptr<std::string> weakDelegate = delegate;
    std::shared_ptr<void> seenContext;

    // Set outside a group, so it applies at once and becomes the angle the wobble starts from.
    label->setTransform(Transform::rotation(-0.034906585));
    Animation::begin("wobble", label);
    Animation::setRepeatAutoreverses(true);
    Animation::setRepeatCount(10);
    Animation::setDuration(0.2);
    auto open = Animation::open();
    // Moving the delegate in leaves the transaction as its owner, which the weak pointer can then
    // watch. The callback holds the transaction by value to read its context when it stops.
    Animation::setDelegate(std::move(delegate), [&, open](const std::string& id, bool finished) {
        stops.push_back({id, finished});
        seenContext = open->context;
    });
    label->setTransform(Transform::rotation(0.034906585));
    Animation::commit();
    // One repeat is 200 ms there and 200 ms back, so ten take 4000 ms.
    EXPECT_EQ(open->endTime(), 1000 + 4000);

    RunLoop::main().runUntil(4999);
    EXPECT_TRUE(stops.empty());
    EXPECT_FALSE(weakDelegate.expired());
    EXPECT_TRUE(label->isAnimating());
    RunLoop::main().runUntil(6000);
    EXPECT_EQ(stops, (std::vector<Stop>{{"wobble", true}}));
    EXPECT_EQ(seenContext, label);
    EXPECT_TRUE(weakDelegate.expired());
    EXPECT_FALSE(label->isAnimating());
}

TEST_F(AnimationTest, RepeatsAndAutoreverseSwingBackAndForth) {
    View view;
    Animation::begin();
    Animation::setDuration(0.2);
    Animation::setCurve(AnimationCurve::Linear);
    Animation::setRepeatCount(2);
    Animation::setRepeatAutoreverses(true);
    Animation::setDelay(0.1);
    view.setAlpha(0);
    Animation::commit();
    const std::pair<Millis, double> drawn[] = {
        {1000, 1}, {1100, 1}, {1150, 0.75}, {1300, 0}, {1350, 0.25}, {1500, 1}, {1600, 0.5}, {1900, 0},
    };
    // After the 100 ms delay the legs run 1100 to 1300 down, to 1500 up, to 1700 down and to 1900
    // up. At 1900 the animation is over and the model value 0 shows, although the last leg had
    // just climbed back to 1.
    for (const auto& [at, alpha] : drawn) EXPECT_DOUBLE_EQ(view.presentationAlpha(at), alpha) << "at " << at;
}

TEST_F(AnimationTest, CurvesShapeTheProgress) {
    const std::pair<AnimationCurve, double> quarter[] = {
        {AnimationCurve::Linear, 0.25},
        {AnimationCurve::EaseIn, 0.0625},
        {AnimationCurve::EaseOut, 0.4375},
        {AnimationCurve::EaseInOut, 0.15625},
    };
    for (const auto& [curve, expected] : quarter) {
        auto t = std::make_shared<AnimationTransaction>();
        t->duration = 1;
        t->curve = curve;
        t->commit();
        // At a quarter of the time the expected values match t squared for ease-in, 1 - (1 - t)
        // squared for ease-out and 3t² - 2t³ for ease-in-out: 0.1875 - 0.03125 = 0.15625.
        EXPECT_DOUBLE_EQ(t->progressAt(t->start + 250), expected);
        EXPECT_DOUBLE_EQ(t->progressAt(t->start + 1000), 1);
    }
}

TEST_F(AnimationTest, BlockCompletionRunsOnceAsItsOwnTurnEvenWithoutChanges) {
    View view;
    std::vector<bool> done;
    Animation::animate(1.5, 0, [&] { view.setFrame({0, 167, 20, 20}); }, [&](bool finished) { done.push_back(finished); },
                       AnimationCurve::EaseInOut, true);
    Animation::animate(0.3, [] {}, [&](bool finished) { done.push_back(finished); });
    // Neither completion runs inside the call, not even for the empty block. They come at 1300 and
    // 2500, so the block started second finishes first.
    EXPECT_TRUE(done.empty());
    RunLoop::main().runUntil(1300);
    EXPECT_EQ(done, (std::vector<bool>{true}));
    RunLoop::main().runUntil(2500);
    EXPECT_EQ(done, (std::vector<bool>{true, true}));
    RunLoop::main().runUntil(9000);
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(AnimationTest, AGroupKeepsItsStartValueAndABlockInsideAGroupIsItsOwn) {
    View view(Rect{0, 0, 10, 10});
    std::vector<bool> block;
    Animation::begin("outer");
    // A callback is still run when there is no delegate object to keep alive.
    Animation::setDelegate(nullptr, recorder());
    Animation::setCurve(AnimationCurve::Linear);
    Animation::setDuration(1);
    view.setCenter({100, 100});
    view.setCenter({200, 200}); // same group: still from the first drawn value
    Animation::begin();         // nested: the same group
    // Takes its own duration and completion and leaves the surrounding group open.
    Animation::animate(0.1, [&] { view.setAlpha(0.5); }, [&](bool finished) { block.push_back(finished); });
    Animation::commit();
    // The first commit closes just the nested begin; the group ends with the second.
    EXPECT_NE(Animation::open(), nullptr);
    Animation::commit();
    EXPECT_EQ(Animation::open(), nullptr);
    // The centre moves from 5 to 200, so half way it is 102.5 and the origin 97.5. Starting from
    // the intermediate 100 would have given 145.
    EXPECT_EQ(view.presentationFrame(1500), (Rect{97.5, 97.5, 10, 10}));
    RunLoop::main().runUntil(2000);
    EXPECT_EQ(block, (std::vector<bool>{true}));
    EXPECT_EQ(stops, (std::vector<Stop>{{"outer", true}}));
}

TEST_F(AnimationTest, APartlyTakenOverGroupEndsOnTimeButUnfinished) {
    View view;
    Animation::begin("both");
    Animation::setDelegate(nullptr, recorder());
    view.setAlpha(0);
    view.setFrame({5, 5, 5, 5});
    Animation::commit();
    view.setAlpha(1); // outside any group: jumps, dropping the running fade
    EXPECT_DOUBLE_EQ(view.presentationAlpha(1100), 1);
    EXPECT_TRUE(view.isAnimating());
    RunLoop::main().runUntil(1200);
    // No duration was set, and the group has stopped by 1200. The frame ran to its end, but the
    // dropped fade makes the whole group count as unfinished.
    EXPECT_EQ(stops, (std::vector<Stop>{{"both", false}}));
}

TEST_F(AnimationTest, DrawingUsesPresentationValuesAndStretchesContentWhileTheSizeAnimates) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto picture = std::make_shared<ImageView>(Image::fromPixels({1, 1, {0, 0, 0, 255}}));
    picture->setFrame({0, 0, 100, 100});
    root->addSubview(picture);
    Animation::begin("ScaleButton");
    Animation::setDuration(0.5);
    Animation::setCurve(AnimationCurve::Linear);
    picture->setFrame({0, 0, 300, 300});
    Animation::commit();

    RecordingCanvas canvas;
    root->drawTree(canvas, Affine{}, 1, 1250);
    const auto images = canvas.ofKind("image");
    ASSERT_EQ(images.size(), 1u);
    // The content is laid out for the final 300 points and the transform shrinks it. Half way from
    // 100 to 300 the drawn size is 200, a scale of 2/3, which is why the corner is compared with a
    // tolerance.
    EXPECT_EQ(images[0].rect, (Rect{0, 0, 300, 300}));
    const Point corner = images[0].toWindow.apply({300, 300});
    EXPECT_NEAR(corner.x, 200, 1e-9);
    EXPECT_NEAR(corner.y, 200, 1e-9);

    Animation::setEnabled(false);
    RecordingCanvas ends;
    root->drawTree(ends, Affine{}, 1, 1250);
    // The switch is shared by all animations, so it is turned back on for the tests that follow.
    Animation::setEnabled(true);
    EXPECT_EQ(ends.ofKind("image")[0].toWindow.apply({300, 300}), (Point{300, 300}));
}

TEST_F(AnimationTest, AnimatedViewsThatDieEarlyAreSkipped) {
    std::vector<bool> done;
    {
        auto view = std::make_shared<View>();
        // The change block runs before the call returns, so capturing the local view by reference
        // works. The animation does not keep the view alive, and its completion still reports
        // finished.
        Animation::animate(0.2, [&] { view->setAlpha(0); }, [&](bool finished) { done.push_back(finished); });
    }
    RunLoop::main().runUntil(2000);
    EXPECT_EQ(done, (std::vector<bool>{true}));
}

TEST_F(AnimationTest, ADelegateThatOwnsTheViewIsFreedWhenTheLoopDropsTheAnimation) {
    struct Screen {
        std::shared_ptr<View> view = std::make_shared<View>();
    };
    auto screen = std::make_shared<Screen>();
    std::weak_ptr<Screen> weak = screen;
    Animation::begin();
    // The screen is held twice, as the delegate and by the callback's capture, and it owns the
    // view being animated. Resetting the loop has to let go of both, or the screen would outlive
    // it.
    Animation::setDelegate(screen, [screen](const std::string&, bool) {});
    screen->view->setAlpha(0);
    Animation::commit();
    screen.reset();
    EXPECT_FALSE(weak.expired()); // kept for its did-stop
    RunLoop::main().reset();
    EXPECT_TRUE(weak.expired());
}

} // namespace
