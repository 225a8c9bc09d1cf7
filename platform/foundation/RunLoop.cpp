#include "RunLoop.h"

namespace platform {

RunLoop& RunLoop::main() {
    static RunLoop loop = [] {
        RunLoop fresh;
        fresh.setClock(nullptr);
        return fresh;
    }();
    return loop;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

TaskId RunLoop::post(Task task, Millis delayMs) {
    const TaskId id = nextId_++;
    const Millis due = clock_->now() + (delayMs > 0 ? delayMs : 0);
    tasks_.emplace(id, Entry{due, 0, std::move(task)});
    order_.emplace(std::make_pair(due, id), id);
    return id;
}

TaskId RunLoop::schedule(Millis intervalMs, Task task) {
    const Millis interval = intervalMs > 0 ? intervalMs : 1;
    const TaskId id = post(std::move(task), interval);
    tasks_.at(id).interval = interval;
    return id;
}

void RunLoop::cancel(TaskId id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    order_.erase({it->second.due, id});
    // The task is destroyed after the maps are consistent again: what it captured may post or
    // cancel from its destructor.
    Task doomed = std::move(it->second.task);
    tasks_.erase(it);
}

std::optional<Millis> RunLoop::nextDue() const {
    if (order_.empty()) return std::nullopt;
    return order_.begin()->first.first;
}

int RunLoop::runDue() {
    // Only what is due when the pass starts runs now; tasks posted meanwhile wait for a later pass.
    const Millis now = clock_->now();
    std::vector<TaskId> due;
    for (const auto& [key, id] : order_) {
        if (key.first > now) break;
        due.push_back(id);
    }
    int ran = 0;
    for (TaskId id : due) {
        auto it = tasks_.find(id);
        if (it == tasks_.end()) continue; // cancelled by an earlier task of this pass
        order_.erase({it->second.due, id});
        Entry entry = std::move(it->second);
        tasks_.erase(it);
        if (entry.interval > 0) {
            // Re-armed before it runs, so that the task may cancel itself.
            const Millis next = entry.due + entry.interval;
            tasks_.emplace(id, Entry{next, entry.interval, entry.task});
            order_.emplace(std::make_pair(next, id), id);
        }
        performTurn(entry.task);
        ++ran;
    }
    return ran;
}

void RunLoop::runUntil(Millis t) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    if (!manual) {
        runDue();
        return;
    }
    // Each pass runs what is due at one instant; tasks those post for the same instant (or any
    // instant up to `t`) run in later passes, so each is its own turn at its own time.
    for (auto due = nextDue(); due && *due <= t; due = nextDue()) {
        manual->advanceTo(*due);
        runDue();
    }
    manual->advanceTo(t);
}

void RunLoop::performTurn(const Task& work) {
    ++depth_;
    try {
        if (work) work();
    } catch (...) {
        // The turn still ends (and what it changed is saved) when its work throws.
        if (--depth_ == 0) endTurn();
        throw;
    }
    if (--depth_ == 0) endTurn();
}

void RunLoop::addTurnEndObserver(Task observer) { turnEndObservers_.push_back(std::move(observer)); }

void RunLoop::endTurn() {
    // Observers may be added while running; run the ones present when the turn ended.
    auto observers = turnEndObservers_;
    for (auto& observer : observers) observer();
}

void RunLoop::reset() {
    // Swapped out first so that destructors of captured objects see an empty, consistent loop.
    auto tasks = std::move(tasks_);
    auto observers = std::move(turnEndObservers_);
    tasks_.clear();
    order_.clear();
    turnEndObservers_.clear();
    depth_ = 0;
}

} // namespace platform
