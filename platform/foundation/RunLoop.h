#pragma once
#include "Clock.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

using TaskId = std::uint64_t;

// The main run loop. Everything runs on one thread; one input event, one timer firing or one
// reply is one turn. At the end of every turn the turn-end observers run (preferences save).
class RunLoop {
public:
    using Task = std::function<void()>;

    static RunLoop& main();

    void setClock(std::shared_ptr<Clock> clock);
    Clock& clock() const { return *clock_; }
    std::shared_ptr<Clock> sharedClock() const { return clock_; }
    Millis now() const { return clock_->now(); }

    // Runs `task` as its own turn once `delayMs` have passed (0: the next turn). A task keeps
    // whatever it captures alive until it has run or been cancelled.
    TaskId post(Task task, Millis delayMs = 0);
    // Repeats every `intervalMs` until cancelled.
    TaskId schedule(Millis intervalMs, Task task);
    void cancel(TaskId id);

    // Runs every task that is due now, each as one turn, in due-time then posting order.
    // Returns how many ran.
    int runDue();
    // Manual clock only: moves time forward to `t`, running every task due on the way at its
    // own instant.
    void runUntil(Millis t);
    std::optional<Millis> nextDue() const;
    bool hasPending() const { return !tasks_.empty(); }
    bool isPending(TaskId id) const { return tasks_.count(id) != 0; }

    // Wraps work coming from outside the loop (an input event, a script command) as one turn.
    void performTurn(const Task& work);
    void addTurnEndObserver(Task observer);
    // Drops every task and observer (tests that build a fresh world).
    void reset();

private:
    struct Entry {
        Millis due;
        Millis interval; // 0: one shot
        Task task;
    };
    void endTurn();

    std::shared_ptr<Clock> clock_;
    std::map<std::pair<Millis, TaskId>, TaskId> order_;
    std::map<TaskId, Entry> tasks_;
    std::vector<Task> turnEndObservers_;
    TaskId nextId_ = 1;
    int depth_ = 0;
};

// performSelector:withObject:afterDelay: - the target stays alive until the call has run.
template <class T, class F>
TaskId performAfterDelay(std::shared_ptr<T> target, double seconds, F member) {
    return RunLoop::main().post([target = std::move(target), member] { ((*target).*member)(); },
                                static_cast<Millis>(seconds * 1000.0 + 0.5));
}

} // namespace platform
