#include "platform/foundation/BackgroundWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

using platform::BackgroundWork;

TEST(BackgroundWork, RunsJobsBesideTheCallerAndHandsBackTheirResults) {
    BackgroundWork work(3);
    const auto caller = std::this_thread::get_id();
    std::vector<std::future<std::pair<int, bool>>> results;
    for (int i = 0; i < 40; ++i)
        results.push_back(work.submit([i, caller] { return std::pair{i * i, std::this_thread::get_id() != caller}; }));
    for (int i = 0; i < 40; ++i) {
        const auto [square, elsewhere] = results[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(square, i * i);
        EXPECT_TRUE(elsewhere);
    }
    // A job's exception reaches whoever waits for it, and the threads go on.
    auto failing = work.submit([]() -> int { throw std::runtime_error("bad file"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_EQ(work.submit([] { return 7; }).get(), 7);
}

TEST(BackgroundWork, EndingDropsWaitingJobsAndWaitsOnlyForTheRunningOne) {
    std::atomic<int> ran{0};
    std::future<void> running;
    {
        BackgroundWork work(1);
        // The one thread is held until the waiting jobs are dropped: the last of them to go
        // opens the gate.
        auto gate = std::make_shared<std::promise<void>>();
        std::shared_future<void> opened = gate->get_future().share();
        std::promise<void> started;
        auto begun = started.get_future();
        running = work.submit([&ran, &started, opened] {
            started.set_value();
            opened.wait();
            ++ran;
        });
        begun.wait();
        std::shared_ptr<void> token(nullptr, [gate](void*) { gate->set_value(); });
        for (int i = 0; i < 10; ++i) (void)work.submit([&ran, token] { ++ran; });
        token.reset();
    }
    EXPECT_EQ(ran, 1);
    running.get();
}

} // namespace
