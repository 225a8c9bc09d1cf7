/*
 * Decides when to ask the player for a rating and remembers the answer. Launches, returns to the
 * foreground and significant events all pass through count, which updates a record in the
 * preferences and then checks it against the rules before ask shows the alert. The chosen button
 * comes back through the alert's delegate to answered, which updates the same record. The record
 * belongs to one application version and starts afresh when that changes. configure has to come
 * before the first counted use that may prompt, as it supplies the rules, texts and review
 * address.
 */
#include "platform/services/RatingPrompt.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Application.h"


namespace platform {

namespace {

constexpr const char* kVersionKey = "ratingPrompt.version";
constexpr const char* kFirstUseKey = "ratingPrompt.firstUseTime";
constexpr const char* kUsesKey = "ratingPrompt.uses";
constexpr const char* kEventsKey = "ratingPrompt.significantEvents";
constexpr const char* kDeclinedKey = "ratingPrompt.declined";
constexpr const char* kRatedKey = "ratingPrompt.rated";
constexpr const char* kReminderKey = "ratingPrompt.reminderRequestTime";

// Times are kept as decimal text: a preference integer is 32 bits wide.
std::optional<std::int64_t> readTime(const Preferences& prefs, const char* key) {
    auto text = prefs.stringForKey(key);
    if (!text) return std::nullopt;
    try {
        // stoll throws for text that does not start with a number and for one too large. Both are
        // treated as if no time were stored.
        return std::stoll(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The build version comes first and the short version is the fallback. The result is what ties a
// record to one version.
std::string applicationVersion() {
    auto version = Bundle::main().infoValue("CFBundleVersion");
    return version.empty() ? Bundle::main().infoValue("CFBundleShortVersionString") : version;
}

std::int64_t nowSeconds() { return RunLoop::main().clock().wallSeconds(); }

std::shared_ptr<RatingPrompt>& sharedSlot() {
    static std::shared_ptr<RatingPrompt> prompt;
    return prompt;
}

} // namespace

// A significant event asks at once, skipping the waiting time, the counts and the reminder delay,
// unless the player has declined or rated or there is no network. An ordinary use must meet every
// limit: with daysUntilPrompt at 3, at least 259200 seconds since first use. The days are widened
// to 64 bits before multiplying so that the product cannot overflow an int.
bool ratingPromptShouldAsk(RatingTrigger trigger, const RatingPromptRecord& record, const RatingPromptRules& rules,
                           std::int64_t now, bool reachable) {
    if (record.declined || record.rated || !reachable) return false;
    if (trigger == RatingTrigger::SignificantEvent) return true;
    return now - record.firstUseTime >= std::int64_t{rules.daysUntilPrompt} * 86400 &&
           record.uses >= rules.usesUntilPrompt && record.significantEvents >= rules.significantEventsUntilPrompt &&
           (!record.reminderRequestTime || now - *record.reminderRequestTime >= rules.secondsBeforeReminding);
}

// "%@" becomes the argument and "%%" a single percent sign; any other '%' is copied as it stands.
// The argument is not scanned again, so a name holding "%@" comes out unchanged: "Rate %@" with
// "A%@" gives "Rate A%@".
std::string formatWithOneArgument(const std::string& format, const std::string& argument) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '@') {
            out += argument;
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

bool networkReachable() {
    return Reachability::reachabilityForInternetConnection().currentReachabilityStatus() != NetworkStatus::NotReachable;
}

// Owns the prompt, so the prompt outlives an open question even if setShared replaces it
// meanwhile. The prompt keeps only a weak pointer to the alert, which avoids a cycle.
class RatingPrompt::QuestionDelegate final : public AlertViewDelegate {
public:
    explicit QuestionDelegate(std::shared_ptr<RatingPrompt> prompt) : prompt_(std::move(prompt)) {}
    void alertView_clickedButtonAtIndex(AlertView&, int buttonIndex) override { prompt_->answered(buttonIndex); }

private:
    std::shared_ptr<RatingPrompt> prompt_;
};

RatingPrompt& RatingPrompt::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<RatingPrompt>();
    return *slot;
}

void RatingPrompt::setShared(std::shared_ptr<RatingPrompt> prompt) { sharedSlot() = std::move(prompt); }

void RatingPrompt::configure(RatingPromptRules rules, RatingPromptTexts texts, std::string reviewURL) {
    rules_ = rules;
    texts_ = std::move(texts);
    reviewURL_ = std::move(reviewURL);
}

void RatingPrompt::appLaunched(bool canPrompt) { count(RatingTrigger::Use, canPrompt); }
void RatingPrompt::appEnteredForeground(bool canPrompt) { count(RatingTrigger::Use, canPrompt); }
void RatingPrompt::userDidSignificantEvent(bool canPrompt) { count(RatingTrigger::SignificantEvent, canPrompt); }

RatingPromptRecord RatingPrompt::record() const {
    const auto& prefs = Preferences::standard();
    RatingPromptRecord r;
    r.version = prefs.stringForKey(kVersionKey).value_or("");
    // A missing or unreadable time reads as 0 here; currentRecord tells a missing one apart by
    // looking for the key itself.
    r.firstUseTime = readTime(prefs, kFirstUseKey).value_or(0);
    r.uses = prefs.integerForKey(kUsesKey);
    r.significantEvents = prefs.integerForKey(kEventsKey);
    r.declined = prefs.boolForKey(kDeclinedKey);
    r.rated = prefs.boolForKey(kRatedKey);
    r.reminderRequestTime = readTime(prefs, kReminderKey);
    return r;
}

// Starting afresh also clears the declined and rated marks and the reminder, so a new version may
// ask again. The new record is only returned; it reaches the preferences when the caller stores
// it.
RatingPromptRecord RatingPrompt::currentRecord() {
    auto r = record();
    const auto version = applicationVersion();
    if (r.version != version || !Preferences::standard().hasObject(kFirstUseKey)) {
        r = RatingPromptRecord{};
        r.version = version;
        r.firstUseTime = nowSeconds();
    }
    return r;
}

void RatingPrompt::store(const RatingPromptRecord& r) const {
    auto& prefs = Preferences::standard();
    prefs.setString(kVersionKey, r.version);
    prefs.setString(kFirstUseKey, std::to_string(r.firstUseTime));
    prefs.setInteger(kUsesKey, r.uses);
    prefs.setInteger(kEventsKey, r.significantEvents);
    prefs.setBool(kDeclinedKey, r.declined);
    prefs.setBool(kRatedKey, r.rated);
    // An absent reminder must remove the key, or the time left from an earlier version's record
    // would be read back.
    if (r.reminderRequestTime)
        prefs.setString(kReminderKey, std::to_string(*r.reminderRequestTime));
    else
        prefs.removeObject(kReminderKey);
}

void RatingPrompt::count(RatingTrigger trigger, bool canPrompt) {
    auto r = currentRecord();
    (trigger == RatingTrigger::Use ? r.uses : r.significantEvents) += 1;
    // Stored before canPrompt is looked at, so uses and events count even when no question may be
    // shown now or one is already open.
    store(r);
    if (!canPrompt || openQuestion()) return;
    // The network is looked at only once everything else allows asking.
    if (ratingPromptShouldAsk(trigger, r, rules_, nowSeconds(), true) && reachable_ && reachable_()) ask();
}

// The application name is put into each text after translation, so translated texts need the same
// "%@" mark. shared_from_this requires the prompt to be held by a shared_ptr.
void RatingPrompt::ask() {
    const std::string name = Bundle::main().infoValue("CFBundleName");
    auto text = [&](const std::string& english) { return formatWithOneArgument(localizedString(english), name); };
    auto question = std::make_shared<AlertView>(text(texts_.title), text(texts_.message),
                                                std::make_shared<QuestionDelegate>(shared_from_this()),
                                                text(texts_.cancelButton),
                                                std::vector<std::string>{text(texts_.rateButton), text(texts_.remindButton)});
    question_ = question;
    // Each question adds a handler of its own. The weak pointer keeps it from holding the alert,
    // and once that alert is gone or hidden the handler does nothing.
    Application::shared().onWillResignActive([weak = std::weak_ptr<AlertView>(question)] {
        if (auto open = weak.lock(); open && open->isVisible()) open->dismissWithClickedButtonIndex(0, false);
    });
    question->show();
}

// The record is read again because uses or events may have been counted while the question was
// open; storing a copy from before would lose them. An unknown button index changes nothing.
void RatingPrompt::answered(int buttonIndex) {
    auto r = currentRecord();
    switch (buttonIndex) {
    case NoThanks:
        r.declined = true;
        break;
    case Rate:
        r.rated = true;
        break;
    case RemindLater:
        r.reminderRequestTime = nowSeconds();
        break;
    default:
        return;
    }
    // The answer is stored before the page is opened, so a rating choice stays recorded when
    // opening fails, which is only logged.
    store(r);
    if (buttonIndex == Rate && !Application::shared().openURL(reviewURL_))
        log("rating prompt: could not open the review page " + reviewURL_);
}

// A question that has been destroyed and one that is no longer visible both count as none, which
// lets count ask again.
std::shared_ptr<AlertView> RatingPrompt::openQuestion() const {
    auto question = question_.lock();
    return question && question->isVisible() ? question : nullptr;
}

} // namespace platform
