/*
 * Checks when platform::WindowLoop draws and how long it sleeps, without a real window or real
 * time. A recording backend notes the timeouts and frames it is given and moves the world's manual
 * clock on by each timeout, so ten seconds of looping pass at once. The tests then compare frame
 * times and the number of waits with what the demo app had to show.
 */
#include "tests/e2e_platform/DemoApp.h"
#include "tests/support/TestWorld.h"

#include "platform/foundation/RunLoop.h"
#include "platform/host/WindowLoop.h"
#include "platform/ui/Animation.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the SDL backend: waiting for events lets the world's manual clock run on by
// the whole timeout, as a real wait with no input would.
class RecordingBackend final : public platform::Backend {
public:
    explicit RecordingBackend(platform::ManualClock& clock) : clock_(clock) {}
    bool open(const platform::LaunchOptions&, std::string&) override { return true; }
    bool pumpEvents(platform::Millis timeout) override {
        timeouts.push_back(timeout);
        clock_.advanceBy(timeout);
        // The call just recorded counts too: with closeAfter at 3, the third call is the one that
        // reports the window closed.
        return timeouts.size() < closeAfter;
    }
    void present(const platform::Window&, platform::Millis now) override { frames.push_back(now); }
    std::optional<platform::PixelBuffer> capture(const platform::Window&, platform::Millis) override { return {}; }

    std::vector<platform::Millis> timeouts, frames;
    std::size_t closeAfter = 100000;

private:
    platform::ManualClock& clock_;
};

class WindowLoopTest : public ::testing::Test {
protected:
    // Runs after the members are set up, so the delegate is ready although it is declared below
    // the world.
    WindowLoopTest() { world.launch(delegate); }

    testsupport::TestWorld world;
    std::shared_ptr<demo::DemoDelegate> delegate = std::make_shared<demo::DemoDelegate>();
    RecordingBackend backend{world.clock()};
    platform::WindowLoop loop{backend};
};

TEST_F(WindowLoopTest, AnIdleWindowIsDrawnOnceAndTheLoopSleeps) {
    EXPECT_TRUE(loop.runFor(10'000));
    EXPECT_EQ(backend.frames, std::vector<platform::Millis>{0});
    // A handful of long sleeps, not a spin.
    EXPECT_LE(backend.timeouts.size(), 12u);
    EXPECT_EQ(world.clock().now(), 10'000);
}

TEST_F(WindowLoopTest, TheLoopWakesForTheNextDueTaskAndDrawsWhatItChanged) {
    world.tap("laterButton");
    EXPECT_TRUE(loop.runFor(3000));
    EXPECT_EQ(delegate->screen->view()->viewWithIdentifier("statusLabel")->describe()["text"], "Later done");
    // One frame at the start and one when the delayed task changes the label at 1000 ms; the
    // remaining two seconds draw nothing.
    EXPECT_EQ(backend.frames, (std::vector<platform::Millis>{0, 1000}));
}

TEST_F(WindowLoopTest, FramesComeAtAboutSixtyASecondOnlyWhileSomethingMoves) {
    loop.runFor(100);
    const std::size_t idleFrames = backend.frames.size();
    auto picture = delegate->screen->view()->viewWithIdentifier("picture");
    platform::RunLoop::main().performTurn([&] {
        platform::Animation::animate(0.5, [&] { picture->setAlpha(0.3); });
    });
    loop.runFor(2000);
    // Half a second at sixty frames a second is about 30, so 28 to 34 leaves room for the frames
    // at either end.
    const std::size_t moving = backend.frames.size() - idleFrames;
    EXPECT_GE(moving, 28u);
    EXPECT_LE(moving, 34u);
    // The animation starts at 100 ms and lasts 500, so drawing must stop within two frame
    // intervals of 600 ms, though the loop runs on to 2100.
    EXPECT_LE(backend.frames.back(), 100 + 500 + platform::WindowLoop::kFrameInterval * 2);
}

TEST_F(WindowLoopTest, ClosingTheWindowEndsTheLoop) {
    backend.closeAfter = 3;
    EXPECT_FALSE(loop.runFor(60'000));
    EXPECT_EQ(backend.timeouts.size(), 3u);
}

} // namespace
