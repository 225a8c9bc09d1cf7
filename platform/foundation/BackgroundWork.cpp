#include "BackgroundWork.h"

#include <algorithm>
#include <system_error>

namespace platform {

BackgroundWork& BackgroundWork::shared() {
    // Enough to decode a screen's images side by side, and never more than the machine has
    // besides the main thread.
    static BackgroundWork work(std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1);
    return work;
}

BackgroundWork::BackgroundWork(unsigned threads) : wanted_(std::max(1u, threads)) {}

BackgroundWork::~BackgroundWork() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    ready_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void BackgroundWork::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        try {
            if (threads_.size() < wanted_) threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // No thread to be had: the job runs on one started earlier, or right here.
        }
        if (!threads_.empty()) {
            ready_.notify_one();
            return;
        }
        job = std::move(jobs_.back());
        jobs_.pop_back();
    }
    job();
}

void BackgroundWork::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace platform
