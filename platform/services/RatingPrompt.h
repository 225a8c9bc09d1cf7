#pragma once
#include "platform/ui/AlertView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// When the app-rating prompt may ask.
struct RatingPromptRules {
    int daysUntilPrompt = 0;              // since the first use of this version
    int usesUntilPrompt = 4;              // launches and returns to the foreground
    int significantEventsUntilPrompt = 3;
    std::int64_t secondsBeforeReminding = 86400; // after "remind me later"
};

// The question's texts, in English. Each is looked up in the localization table and then used
// as a format whose one argument (%@) is the application's bundle name.
struct RatingPromptTexts {
    std::string title, message, cancelButton, rateButton, remindButton;
};

// What the prompt keeps for the current application version, in the preferences under keys
// of its own ("ratingPrompt.*"). A new version starts afresh.
struct RatingPromptRecord {
    std::string version;
    std::int64_t firstUseTime = 0; // wall-clock seconds
    int uses = 0;
    int significantEvents = 0;
    bool declined = false;
    bool rated = false;
    std::optional<std::int64_t> reminderRequestTime;
};

enum class RatingTrigger { Use, SignificantEvent };

// After a use it asks once enough time, uses and events of this version are counted, the
// player has neither declined nor rated it, a reminder has waited long enough and the network
// is reachable; after a significant event only the last three hold.
bool ratingPromptShouldAsk(RatingTrigger trigger, const RatingPromptRecord& record, const RatingPromptRules& rules,
                           std::int64_t now, bool networkReachable);

// Uses `format` with one text argument: each "%@" becomes `argument`, "%%" becomes "%", and any
// other character, "%" included, stands as it is. Never a printf format.
std::string formatWithOneArgument(const std::string& format, const std::string& argument);

// Whether the internet connection is reachable (Reachability, with its `reachability` setting).
bool networkReachable();

// The app-rating prompt: told of launches, returns to the foreground and significant events;
// asks with an alert; "rate" opens the store's review page with the desktop's URL opener.
// An open question is dismissed without an answer when the application resigns active.
class RatingPrompt : public std::enable_shared_from_this<RatingPrompt> {
public:
    virtual ~RatingPrompt() = default;
    static RatingPrompt& shared();
    // Replaces the shared prompt (nullptr: a fresh one on next use).
    static void setShared(std::shared_ptr<RatingPrompt> prompt);

    void configure(RatingPromptRules rules, RatingPromptTexts texts, std::string reviewURL);
    // Replaces the reachability check (tests).
    void setReachabilityCheck(std::function<bool()> check) { reachable_ = std::move(check); }

    virtual void appLaunched(bool canPromptForRating);
    virtual void appEnteredForeground(bool canPromptForRating);
    virtual void userDidSignificantEvent(bool canPromptForRating);

    // The record of the current version, as stored.
    RatingPromptRecord record() const;
    // The question while it is shown.
    std::shared_ptr<AlertView> openQuestion() const;

    enum Button { NoThanks = 0, Rate = 1, RemindLater = 2 };

private:
    class QuestionDelegate;
    RatingPromptRecord currentRecord();
    void store(const RatingPromptRecord& record) const;
    void count(RatingTrigger trigger, bool canPrompt);
    void ask();
    void answered(int buttonIndex);

    RatingPromptRules rules_;
    RatingPromptTexts texts_;
    std::string reviewURL_;
    std::function<bool()> reachable_ = networkReachable;
    std::weak_ptr<AlertView> question_;
};

} // namespace platform
