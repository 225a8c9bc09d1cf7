#pragma once
#include <functional>
#include <map>
#include <string>

// An object that completion actions are sent to by name, with no value passed. A caller asks
// respondsTo() first, as a target that lacks an action must be told apart from one that has it.
class ActionTarget {
public:
    virtual ~ActionTarget() = default;

    bool respondsTo(const std::string& action) const { return actions_.count(action) != 0; }
    // Runs the named action; does nothing for a name that was never registered.
    void perform(const std::string& action) {
        if (auto it = actions_.find(action); it != actions_.end()) it->second();
    }

protected:
    void registerAction(const std::string& name, std::function<void()> fn) { actions_[name] = std::move(fn); }

private:
    std::map<std::string, std::function<void()>> actions_;
};
