/*
 * Drives the process-wide run loop with a manual clock, so that delays pass without waiting and
 * each task's instant can be checked exactly. Tasks append their name and the clock's time to
 * `ran`, and the tests compare that record with the expected order. Covered are ordering, turns
 * and their observers, cancelling from inside a pass, and the lifetime of what tasks capture.
 * Because the loop is shared, the fixture resets it both before and after each test.
 */
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.reset();
        loop.setClock(clock);
    }
    void TearDown() override {
        loop.reset();
        loop.setClock(nullptr);
    }

    // Records a task's name with the instant it ran.
    RunLoop::Task record(std::string name) {
        return [this, name] { ran.emplace_back(name, clock->now()); };
    }

    RunLoop& loop = RunLoop::main();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<std::pair<std::string, Millis>> ran;
};

TEST_F(RunLoopTest, RunsTasksByDueTimeThenPostingOrderEachAtItsInstant) {
    loop.post(record("late"), 30);
    loop.post(record("ten-a"), 10);
    // A scheduled task repeats: it runs at 25 and 50, and is cancelled at 60 before it would run
    // at 75.
    const TaskId timer = loop.schedule(25, record("timer"));
    loop.post(record("ten-b"), 10);
    loop.post(record("now"));
    const TaskId dropped = loop.post(record("dropped"), 20);
    loop.post(record("fifty"), 50);
    loop.cancel(dropped);

    loop.runUntil(60);
    loop.cancel(timer);
    loop.runUntil(200);

    // At 50 the timer comes before "fifty": it was scheduled first, and re-arming at 25 does not
    // cost it that place.
    const std::vector<std::pair<std::string, Millis>> expected = {
        {"now", 0}, {"ten-a", 10}, {"ten-b", 10}, {"timer", 25}, {"late", 30}, {"timer", 50}, {"fifty", 50}};
    EXPECT_EQ(ran, expected);
    // The clock ends at the requested time even though the last task ran at 50.
    EXPECT_EQ(clock->now(), 200);
    EXPECT_FALSE(loop.hasPending());
}

TEST_F(RunLoopTest, TaskPostedFromATaskRunsInALaterTurn) {
    int turnsEnded = 0;
    loop.addTurnEndObserver([&] { ++turnsEnded; });
    loop.post([&] {
        ran.emplace_back("outer", clock->now());
        loop.post(record("inner"));
    });

    // "inner" is due at once, yet this pass must not pick it up; otherwise a task that keeps
    // reposting itself could hold the loop in one turn forever.
    EXPECT_EQ(loop.runDue(), 1);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(turnsEnded, 1);
    EXPECT_EQ(loop.runDue(), 1);
    EXPECT_EQ(ran.back().first, "inner");
    EXPECT_EQ(turnsEnded, 2);

    // Outside work is one turn, however deeply it nests more outside work.
    loop.performTurn([&] { loop.performTurn([] {}); });
    EXPECT_EQ(turnsEnded, 3);
    // Work that throws still ends its turn, and later turns end as before.
    EXPECT_THROW(loop.performTurn([] { throw std::runtime_error("no such view"); }), std::runtime_error);
    EXPECT_EQ(turnsEnded, 4);
    loop.performTurn([] {});
    EXPECT_EQ(turnsEnded, 5);
}

TEST_F(RunLoopTest, RunUntilRunsChainsOfPostsAtTheirOwnInstants) {
    loop.post([&] {
        ran.emplace_back("first", clock->now());
        loop.post([&] {
            ran.emplace_back("second", clock->now());
            // Posted while the clock stands at 10, so it is due at 15, and runUntil(15) includes
            // tasks due exactly then.
            loop.post(record("third"), 5);
        });
    }, 10);
    loop.runUntil(15);
    const std::vector<std::pair<std::string, Millis>> expected = {{"first", 10}, {"second", 10}, {"third", 15}};
    EXPECT_EQ(ran, expected);
}

TEST_F(RunLoopTest, CancellingWithinAPassStopsTasksStillToRun) {
    TaskId victim = 0;
    TaskId self = 0;
    int selfRuns = 0;
    // Captured by reference because the victim's id is only known after the next statement. Both
    // are due at 10, and this one was posted first, so it runs first.
    loop.post([&] { loop.cancel(victim); }, 10);
    victim = loop.post(record("victim"), 10);
    self = loop.schedule(10, [&] {
        // Cancels itself from inside its second run, at 20; the remaining time up to 100 must add
        // no third run.
        if (++selfRuns == 2) loop.cancel(self);
    });
    loop.runUntil(100);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(selfRuns, 2);
    EXPECT_FALSE(loop.hasPending());
}

// The list of instants is shared with the test, so it can still be read after the target has been
// destroyed.
struct Target {
    Target(std::shared_ptr<ManualClock> c, std::shared_ptr<std::vector<Millis>> f)
        : clock(std::move(c)), fired(std::move(f)) {}
    void fire() { fired->push_back(clock->now()); }
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<std::vector<Millis>> fired;
};

TEST_F(RunLoopTest, DelayedCallKeepsItsTargetAliveAndRunsExactlyOnTime) {
    auto fired = std::make_shared<std::vector<Millis>>();
    auto target = std::make_shared<Target>(clock, fired);
    std::weak_ptr<Target> watch = target;
    // The delay is in seconds, so 1.0 means 1000 on the clock. Moving the pointer in leaves the
    // pending call as the only owner.
    performAfterDelay(std::move(target), 1.0, &Target::fire);

    loop.runUntil(999);
    ASSERT_FALSE(watch.expired());
    EXPECT_TRUE(fired->empty());
    loop.runUntil(1000);
    EXPECT_EQ(*fired, std::vector<Millis>{1000});
    EXPECT_TRUE(watch.expired()); // released once it has run
    EXPECT_FALSE(loop.hasPending());
}

// What a task captures may post or cancel from its destructor, while the loop drops it.
struct PostsWhenDestroyed {
    ~PostsWhenDestroyed() { RunLoop::main().post([] {}); }
};

TEST_F(RunLoopTest, ResetAndCancelSurviveTasksWhoseCapturesUseTheLoop) {
    auto a = std::make_shared<PostsWhenDestroyed>();
    const TaskId id = loop.post([a] {}, 10);
    // Leaves the task's copy as the last owner, so the destructor runs inside cancel.
    a.reset();
    loop.cancel(id);
    EXPECT_TRUE(loop.hasPending()); // the destructor's post

    auto b = std::make_shared<PostsWhenDestroyed>();
    loop.post([b] {}, 10);
    b.reset();
    int observed = 0;
    loop.addTurnEndObserver([&] { ++observed; });
    // Here the destructor posts while reset is dropping tasks. The observer stays at 0 afterwards,
    // so no turn is reported to an observer added before the reset.
    loop.reset();
    loop.runUntil(100);
    EXPECT_EQ(observed, 0);
}

} // namespace
} // namespace platform
