/*
 * Holds the player's answer lists in memory and keeps the counters in the preferences. The first
 * request for the shared store builds it under a lock, and its constructor either seeds from the
 * bundled answer files or restores the stored lists, depending on the first-run flags. Seeding
 * writes the lists and the starting numbers only after all nine texts pass their check. Afterwards
 * the counters go through the preferences on each call, while an edited list has to be passed to
 * its setter to be stored.
 */
#include "progress/DataManager.h"

#include "progress/QuestionLists.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"

#include <mutex>

namespace {

platform::Preferences& prefs() { return platform::Preferences::standard(); }

// Guards the creation of the shared store, as a lock on the class would.
std::mutex& classLock() {
    static std::mutex lock;
    return lock;
}

std::unique_ptr<DataManager>& sharedStore() {
    static std::unique_ptr<DataManager> store;
    return store;
}

std::string joined(const DataManager::List& list) {
    std::string out = "(";
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + list[i];
    return out + ")";
}

} // namespace

DataManager& DataManager::DataManagerSharedInstance() {
    std::lock_guard guard(classLock());
    auto& store = sharedStore();
    // The constructor is private, which rules out make_unique.
    if (!store) store.reset(new DataManager());
    return *store;
}

// References handed out earlier dangle after this, so callers must ask for the store again.
void DataManager::resetSharedInstanceForTesting() {
    std::lock_guard guard(classLock());
    sharedStore().reset();
}

DataManager::DataManager() {
    // The launch sets the first-run flags only after the store exists, so a fresh
    // installation always seeds.
    if (prefs().boolForKey("firstRun_qmt") || prefs().boolForKey("firstRun_qmo"))
        restore();
    else
        seed();
}

DataManager::List DataManager::parseQuestionList(const std::string& text) {
    List entries;
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        // Without a further comma, comma - start is a huge count that substr cuts to the rest of
        // the text, so the last entry is kept too. The text a,b, gives a, b and an empty entry,
        // and an empty text gives one empty entry.
        entries.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return entries;
}

void DataManager::seed() {
    // Every file is read and checked before anything is written: a broken resource must not
    // become the player's progress for good.
    std::array<QuestionListText, 9> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = readQuestionListResource(kQuestionListSources[i].resource);
    if (auto error = checkQuestionLists(texts)) {
        // The lists stay empty and no number is written, so a later launch tries the seeding again
        // as long as both first-run flags are unset.
        seedError_ = *error;
        platform::log("DataManager: not seeding the progress: " + seedError_);
        return;
    }
    auto fill = [&](List& list, std::size_t source) {
        // Dereferencing is allowed because the check has already refused any absent text.
        list = parseQuestionList(*texts[source]);
        prefs().setStringArray(std::string(kQuestionListSources[source].key), list);
    };

    qmt_.clear();
    prefs().setInteger("gamelevel_qmt", 1);
    prefs().setInteger("totalcoins", 200);
    prefs().setInteger("totalquestions_qmt", kSeededQuestionCount);
    fill(qmt_, 0);

    prefs().setInteger("gamelevel_qmo", 1);
    prefs().setInteger("totalquestions_qmo", kSeededQuestionCount);
    prefs().setInteger("update_qmo", 0);

    // The order must follow kQuestionListSources, whose entry 0 is the list filled above; hence i
    // + 1, which pairs eng_ with source 1 and russian_ with source 8. A swap would store one
    // language under another's key.
    List* played[] = {&eng_, &french_, &spanish_, &portugese_, &german_, &dutch_, &italian_, &russian_};
    for (std::size_t i = 0; i < std::size(played); ++i) fill(*played[i], i + 1);

    platform::log("allquestions_russian: " + joined(russian_));
}

void DataManager::restore() {
    // Same order as the source table, from qmt_ at 0 to russian_ at 8, so each list comes back
    // from the key it was seeded under.
    List* lists[] = {&qmt_, &eng_, &french_, &spanish_, &portugese_, &german_, &dutch_, &italian_, &russian_};
    for (std::size_t i = 0; i < std::size(lists); ++i)
        *lists[i] = prefs().stringArrayForKey(std::string(kQuestionListSources[i].key));
}

int DataManager::coins() const { return prefs().integerForKey("totalcoins"); }
// The argument is a change, not a new balance: at 200, passing -50 stores 150.
void DataManager::setCoins(int n) { prefs().setInteger("totalcoins", coins() + n); }
int DataManager::levels_qmo() const { return prefs().integerForKey("gamelevel_qmo"); }
void DataManager::setLevels_qmo(int n) { prefs().setInteger("gamelevel_qmo", levels_qmo() + n); }
int DataManager::totalquestions_qmo() const { return prefs().integerForKey("totalquestions_qmo"); }
// With 125 left, passing 1 stores 124.
void DataManager::setTotalquestions_qmo(int n) { prefs().setInteger("totalquestions_qmo", totalquestions_qmo() - n); }
void DataManager::updateList() { prefs().setInteger("update_qmo", 1); }

int DataManager::levels_qmt() const { return prefs().integerForKey("gamelevel_qmt"); }
void DataManager::setLevels_qmt(int n) { prefs().setInteger("gamelevel_qmt", levels_qmt() + n); }
int DataManager::totalquestions_qmt() const { return prefs().integerForKey("totalquestions_qmt"); }
void DataManager::setTotalquestions_qmt(int n) { prefs().setInteger("totalquestions_qmt", totalquestions_qmt() - n); }

// The eight played lists are matched by index, so an entry removed from this one must go from the
// other seven too, or index i stops meaning the same puzzle.
DataManager::List& DataManager::allquestions_qmo() { return eng_; }
DataManager::List& DataManager::allquestions_french() { return french_; }
DataManager::List& DataManager::allquestions_spanish() { return spanish_; }
DataManager::List& DataManager::allquestions_portugese() { return portugese_; }
DataManager::List& DataManager::allquestions_german() { return german_; }
DataManager::List& DataManager::allquestions_dutch() { return dutch_; }
DataManager::List& DataManager::allquestions_italian() { return italian_; }
DataManager::List& DataManager::allquestions_russian() { return russian_; }
DataManager::List& DataManager::allquestions_qmt() { return qmt_; }

// The setters store the list without replacing the one held in memory.
void DataManager::setAllquestions_qmo(const List& list) { prefs().setStringArray("allquestionsarray_qmo", list); }
void DataManager::setAllquestions_french(const List& list) { prefs().setStringArray("allquestions_french", list); }
void DataManager::setAllquestions_spanish(const List& list) { prefs().setStringArray("allquestions_spanish", list); }
void DataManager::setAllquestions_portugese(const List& list) { prefs().setStringArray("allquestions_portugese", list); }
void DataManager::setAllquestions_german(const List& list) { prefs().setStringArray("allquestions_german", list); }
void DataManager::setAllquestions_dutch(const List& list) { prefs().setStringArray("allquestions_dutch", list); }
void DataManager::setAllquestions_italian(const List& list) { prefs().setStringArray("allquestions_italian", list); }
void DataManager::setAllquestions_russian(const List& list) { prefs().setStringArray("allquestions_russian", list); }
void DataManager::setAllquestions_qmt(const List& list) { prefs().setStringArray("allquestionsarray_qmt", list); }

bool DataManager::IsAppRunningFirstTime() {
    // Only the presence of the key counts, not its value. Asking also records the answer, so the
    // first call returns true and later ones false while the key remains.
    if (prefs().hasObject("IsAppRunningFirstTime_qmt")) return false;
    SetAppNotRunningFirstTime();
    return true;
}

void DataManager::SetAppNotRunningFirstTime() {
    prefs().setString("IsAppRunningFirstTime_qmt", "R");
    prefs().synchronize();
}
