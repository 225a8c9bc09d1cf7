/*
 * Checks the prompt's decision and its text formatting as plain functions, without a world, window
 * or stored preferences. Each case fills a RatingPromptRecord, passes it with a trigger, rules and
 * a fixed time to ratingPromptShouldAsk, and compares the answer. Since the time is an argument,
 * the edges of a day can be tested to the second.
 */
#include "platform/services/RatingPrompt.h"

#include <gtest/gtest.h>

using platform::RatingPromptRecord;
using platform::RatingTrigger;

namespace {
// Times are in seconds. The value itself is arbitrary; the tests use only differences from it.
constexpr std::int64_t kNow = 1'700'000'000;
constexpr std::int64_t kDay = 86400;
} // namespace

// Each refused use case breaks one condition of the accepted "fourth use after three events" case,
// so a failure points at that condition. The event cases show that one event is enough and that a
// recent reminder is ignored, while declining, rating or a missing network still refuse.
TEST(RatingPromptRules, AskOnlyWhenEveryConditionOfTheTriggerHolds) {
    struct Case {
        const char* what;
        RatingTrigger trigger;
        int uses, events;
        bool declined = false, rated = false;
        std::optional<std::int64_t> reminderAgo = std::nullopt;
        bool reachable = true;
        bool asks;
    };
    const auto use = RatingTrigger::Use;
    const auto event = RatingTrigger::SignificantEvent;
    const Case cases[] = {
        {"fourth use after three events", use, 4, 3, false, false, std::nullopt, true, true},
        {"third use", use, 3, 9, false, false, std::nullopt, true, false},
        {"two events", use, 9, 2, false, false, std::nullopt, true, false},
        {"declined", use, 4, 3, true, false, std::nullopt, true, false},
        {"rated", use, 4, 3, false, true, std::nullopt, true, false},
        {"reminded a second short of a day ago", use, 4, 3, false, false, kDay - 1, true, false},
        {"reminded a day ago", use, 4, 3, false, false, kDay, true, true},
        {"network unreachable", use, 4, 3, false, false, std::nullopt, false, false},
        {"first significant event", event, 1, 1, false, false, std::nullopt, true, true},
        {"event just after a reminder", event, 1, 1, false, false, 10, true, true},
        {"event after declining", event, 9, 9, true, false, std::nullopt, true, false},
        {"event after rating", event, 9, 9, false, true, std::nullopt, true, false},
        {"event while unreachable", event, 9, 9, false, false, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        RatingPromptRecord record;
        record.version = "1.0";
        // First use equals the current time, so the default rules must accept zero elapsed days.
        record.firstUseTime = kNow;
        record.uses = c.uses;
        record.significantEvents = c.events;
        record.declined = c.declined;
        record.rated = c.rated;
        // reminderAgo is an age, turned here into a point in time: kDay - 1 gives a request 86,399
        // seconds old, which still blocks a use.
        if (c.reminderAgo) record.reminderRequestTime = kNow - *c.reminderAgo;
        EXPECT_EQ(platform::ratingPromptShouldAsk(c.trigger, record, {}, kNow, c.reachable), c.asks) << c.what;
    }
}

TEST(RatingPromptRules, DaysSinceTheFirstUseCountWhenTheRulesAskForThem) {
    platform::RatingPromptRules rules;
    rules.daysUntilPrompt = 2;
    RatingPromptRecord record;
    record.uses = 4;
    record.significantEvents = 3;
    // Two days are 172,800 seconds. This first use is 172,799 seconds old and is refused; the one
    // below is exactly 172,800 and is accepted, so the limit is inclusive.
    record.firstUseTime = kNow - 2 * kDay + 1;
    EXPECT_FALSE(platform::ratingPromptShouldAsk(RatingTrigger::Use, record, rules, kNow, true));
    record.firstUseTime = kNow - 2 * kDay;
    EXPECT_TRUE(platform::ratingPromptShouldAsk(RatingTrigger::Use, record, rules, kNow, true));
}

// Each %@ takes the name and %% becomes one percent sign. Other sequences, including a lone % at
// the end, must come through unchanged, so a text never reads arguments that were not passed.
TEST(RatingPromptTexts, BundleNameFillsOnlyTheTextArgument) {
    const std::pair<const char*, const char*> cases[] = {
        {"Rate Torvanta", "Rate Torvanta"},
        {"Rate %@", "Rate Torvanta"},
        {"%@ and %@", "Torvanta and Torvanta"},
        {"100%% free", "100% free"},
        {"%d %s %n %", "%d %s %n %"},
        {"", ""},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(platform::formatWithOneArgument(format, "Torvanta"), expected) << format;
}
