/*
 * Checks how DataManager fills itself on first use, either seeding starting progress and nine
 * answer lists or restoring them from the preferences, and how later changes are stored. The
 * choice is made when the shared instance is created, so each test prepares list files, flags and
 * saved values before asking for it. The preferences and the instance are process-wide; resetting
 * the instance makes the next request start over, which is how a new launch is imitated. The
 * fixture supplies the list files and their expected entries.
 */
#include "ProgressFixture.h"

#include "platform/foundation/Preferences.h"

#include <functional>

namespace {

// Looks up the standard preferences at each call, so it follows a test that replaces them.
platform::Preferences& prefs() { return platform::Preferences::standard(); }

using Getter = std::function<DataManager::List&(DataManager&)>;
// Ties together a list's file name without .txt, its preference key and the getter of the list in
// memory. The key cannot be derived from the file name: q_eng is stored under
// allquestionsarray_qmo.
struct NamedList {
    std::string resource, key;
    Getter get;
};
std::vector<NamedList> allLists() {
    return {
        {"q_qmt", "allquestionsarray_qmt", &DataManager::allquestions_qmt},
        {"q_eng", "allquestionsarray_qmo", &DataManager::allquestions_qmo},
        {"q_french", "allquestions_french", &DataManager::allquestions_french},
        {"q_spanish", "allquestions_spanish", &DataManager::allquestions_spanish},
        {"q_portugese", "allquestions_portugese", &DataManager::allquestions_portugese},
        {"q_german", "allquestions_german", &DataManager::allquestions_german},
        {"q_dutch", "allquestions_dutch", &DataManager::allquestions_dutch},
        {"q_italian", "allquestions_italian", &DataManager::allquestions_italian},
        {"q_russian", "allquestions_russian", &DataManager::allquestions_russian},
    };
}

} // namespace

using DataManagerTest = ProgressFixture;

TEST_F(DataManagerTest, FreshInstallationSeedsTheStartingProgressAndTheNineLists) {
    installLists();
    auto& store = DataManager::DataManagerSharedInstance();

    EXPECT_EQ(store.seedError(), "");
    EXPECT_EQ(store.coins(), 200);
    EXPECT_EQ(store.levels_qmo(), 1);
    EXPECT_EQ(store.totalquestions_qmo(), 125);
    EXPECT_EQ(store.levels_qmt(), 1);
    EXPECT_EQ(store.totalquestions_qmt(), 125);
    // Presence is checked apart from the value, to tell a stored 0 from a key that is not there.
    EXPECT_TRUE(prefs().hasObject("update_qmo"));
    EXPECT_EQ(prefs().integerForKey("update_qmo"), 0);
    for (const auto& list : allLists()) {
        SCOPED_TRACE(list.resource);
        // Seeding has to fill both the list in memory and its stored copy.
        EXPECT_EQ(list.get(store), listEntries(list.resource));
        EXPECT_EQ(prefs().stringArrayForKey(list.key), listEntries(list.resource));
    }
    // The store never sets the launch's flags itself.
    EXPECT_FALSE(prefs().hasObject("firstRun_qmt"));
    EXPECT_FALSE(prefs().hasObject("firstRun_qmo"));
}

TEST_F(DataManagerTest, EitherFirstRunFlagRestoresInsteadOfSeeding) {
    // seeds is true only when both flags are false; either one alone is enough to restore.
    struct Case { bool qmt, qmo, seeds; };
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false},
                         Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "firstRun_qmt " << c.qmt << ", firstRun_qmo " << c.qmo);
        // Dropping the old store and installing empty preferences gives each case a fresh start;
        // the new store is built only at the later request, after everything is in place.
        DataManager::resetSharedInstanceForTesting();
        platform::Preferences::setStandard(std::make_shared<platform::Preferences>());
        installLists();
        // A false flag is written out too, so a stored false must count as not yet run.
        prefs().setBool("firstRun_qmt", c.qmt);
        prefs().setBool("firstRun_qmo", c.qmo);
        // Saved progress is present in every case, so seeding has to replace 57 coins with 200,
        // while restoring has to keep the 57.
        prefs().setInteger("totalcoins", 57);
        prefs().setInteger("gamelevel_qmo", 9);
        prefs().setInteger("totalquestions_qmo", 117);
        const DataManager::List saved = {"lion", "tree"};
        for (const auto& list : allLists()) prefs().setStringArray(list.key, saved);

        auto& store = DataManager::DataManagerSharedInstance();

        EXPECT_EQ(store.coins(), c.seeds ? 200 : 57);
        EXPECT_EQ(store.levels_qmo(), c.seeds ? 1 : 9);
        EXPECT_EQ(store.totalquestions_qmo(), c.seeds ? 125 : 117);
        // This key was not saved above, so it exists only if seeding wrote it; restoring must not
        // add it.
        EXPECT_EQ(prefs().hasObject("gamelevel_qmt"), c.seeds);
        for (const auto& list : allLists()) {
            SCOPED_TRACE(list.key);
            EXPECT_EQ(list.get(store), c.seeds ? listEntries(list.resource) : saved);
        }
    }
}

TEST_F(DataManagerTest, RestoreGivesAnEmptyListForAnAbsentKeyAndTheOthersAsStored) {
    installLists();
    // The list files are installed, so an empty list below shows that restoring does not fall back
    // on them.
    prefs().setBool("firstRun_qmo", true);
    prefs().setStringArray("allquestionsarray_qmo", {"cat", "dog"});
    prefs().setStringArray("allquestions_russian", {"k0t"});

    auto& store = DataManager::DataManagerSharedInstance();

    EXPECT_EQ(store.allquestions_qmo(), (DataManager::List{"cat", "dog"}));
    EXPECT_EQ(store.allquestions_russian(), (DataManager::List{"k0t"}));
    EXPECT_TRUE(store.allquestions_french().empty());
    EXPECT_TRUE(store.allquestions_qmt().empty());
    // The empty list stays in memory and is not written back under the absent key.
    EXPECT_FALSE(prefs().hasObject("allquestions_french"));
}

TEST_F(DataManagerTest, BrokenAnswerListRefusesTheSeedingAndWritesNothing) {
    // Without a text, the named list file is absent.
    struct Case { const char* what; std::string resource; std::optional<std::string> text; };
    // A list needs 125 plain ASCII entries. The doubled comma joins 62 and 63 real entries with an
    // empty one between them, and a line break after the last entry is refused rather than
    // trimmed.
    const Case cases[] = {
        {"missing file", "q_german", std::nullopt},
        {"missing second-set file", "q_qmt", std::nullopt},
        {"not ASCII", "q_french", listText("q_french") + ",caf\xc3\xa9"},
        {"124 entries", "q_dutch", listText("q_dutch", 124)},
        {"one language longer", "q_italian", listText("q_italian", 126)},
        {"doubled comma", "q_spanish", listText("q_spanish", 62) + ",," + listText("q_x", 63)},
        {"line break after the last entry", "q_eng", listText("q_eng") + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataManager::resetSharedInstanceForTesting();
        platform::Preferences::setStandard(std::make_shared<platform::Preferences>());
        // Removes the files of the case before, so that a missing file is really missing and only
        // one list is broken at a time.
        std::filesystem::remove_all(resources_ / "lists");
        std::filesystem::create_directories(resources_ / "lists");
        installLists({{c.resource, c.text}});

        auto& store = DataManager::DataManagerSharedInstance();

        // The error names the file at fault, so the broken list can be found among the nine.
        EXPECT_NE(store.seedError().find(c.resource + ".txt"), std::string::npos) << store.seedError();
        // One bad list stops the whole seeding: no coins, levels or good lists are stored, and the
        // lists in memory stay empty as well.
        EXPECT_TRUE(prefs().values().empty()) << prefs().values().dump();
        for (const auto& list : allLists()) EXPECT_TRUE(list.get(store).empty()) << list.key;
    }
}

TEST_F(DataManagerTest, NumberSettersAddOrSubtractFromTheStoredValue) {
    installLists();
    auto& store = DataManager::DataManagerSharedInstance();
    // Pairs each setter with its getter and key. The argument is a change, not a new value.
    struct Case {
        const char* key;
        void (DataManager::*set)(int);
        int (DataManager::*get)() const;
        int before, argument, after;
    };
    // Coins and levels add the argument, as in 140 + 3 = 143, while the question totals subtract
    // it, as in 125 - 5 = 120. There is no lower limit: 0 - 1 gives -1.
    const Case cases[] = {
        {"totalcoins", &DataManager::setCoins, &DataManager::coins, 140, 3, 143},
        {"totalcoins", &DataManager::setCoins, &DataManager::coins, 0, 72000, 72000},
        {"gamelevel_qmo", &DataManager::setLevels_qmo, &DataManager::levels_qmo, 1, 1, 2},
        {"totalquestions_qmo", &DataManager::setTotalquestions_qmo, &DataManager::totalquestions_qmo, 125, 1, 124},
        {"totalquestions_qmo", &DataManager::setTotalquestions_qmo, &DataManager::totalquestions_qmo, 0, 1, -1},
        {"gamelevel_qmt", &DataManager::setLevels_qmt, &DataManager::levels_qmt, 4, 2, 6},
        {"totalquestions_qmt", &DataManager::setTotalquestions_qmt, &DataManager::totalquestions_qmt, 125, 5, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Written straight under the key, as the puzzle screen does for hint costs.
        prefs().setInteger(c.key, c.before);
        (store.*c.set)(c.argument);
        // The value before was written without the store's knowledge, so the right sum shows that
        // the setter starts from the preferences and not from a number it remembered.
        EXPECT_EQ(prefs().integerForKey(c.key), c.after);
        EXPECT_EQ((store.*c.get)(), c.after);
    }
    store.updateList();
    // Seeding left this counter at 0, and one call raises it to 1.
    EXPECT_EQ(prefs().integerForKey("update_qmo"), 1);
}

TEST_F(DataManagerTest, ListsAreHandedOutThemselvesAndStoredOnlyWhenWrittenBack) {
    installLists();
    auto& store = DataManager::DataManagerSharedInstance();
    // The getter returns a reference, so the erase changes the store's own list; the stored copy
    // still begins with q_eng-1 until it is written back.
    auto& first = store.allquestions_qmo();
    first.erase(first.begin());

    EXPECT_EQ(&store.allquestions_qmo(), &first);
    EXPECT_EQ(store.allquestions_qmo().front(), "q_eng-2");
    EXPECT_EQ(prefs().stringArrayForKey("allquestionsarray_qmo").front(), "q_eng-1");

    // The list setters store without replacing the list held in memory.
    using Setter = void (DataManager::*)(const DataManager::List&);
    const std::pair<Setter, std::string> setters[] = {
        {&DataManager::setAllquestions_qmo, "allquestionsarray_qmo"},
        {&DataManager::setAllquestions_french, "allquestions_french"},
        {&DataManager::setAllquestions_spanish, "allquestions_spanish"},
        {&DataManager::setAllquestions_portugese, "allquestions_portugese"},
        {&DataManager::setAllquestions_german, "allquestions_german"},
        {&DataManager::setAllquestions_dutch, "allquestions_dutch"},
        {&DataManager::setAllquestions_italian, "allquestions_italian"},
        {&DataManager::setAllquestions_russian, "allquestions_russian"},
        {&DataManager::setAllquestions_qmt, "allquestionsarray_qmt"},
    };
    for (const auto& [set, key] : setters) {
        SCOPED_TRACE(key);
        (store.*set)({"written"});
        // Each setter must write under its own key; a mix-up between languages would show here.
        EXPECT_EQ(prefs().stringArrayForKey(key), DataManager::List{"written"});
    }
    // Checked after all setters have run: callers that need the new list in memory have to change
    // it through the getter.
    for (const auto& list : allLists()) EXPECT_NE(list.get(store), DataManager::List{"written"}) << list.key;
}

TEST_F(DataManagerTest, SharedInstanceIsCreatedOnceAndRestoresAfterTheLaunchSetTheFlags) {
    installLists();
    auto& store = DataManager::DataManagerSharedInstance();
    EXPECT_EQ(&DataManager::DataManagerSharedInstance(), &store);
    EXPECT_EQ(store.questionnumber_qmo(), 0);
    EXPECT_EQ(store.questionnumber_qmt(), 0);

    // A negative argument spends coins: the seeded 200 becomes 150 in the preferences at once.
    store.setCoins(-50);
    store.allquestions_qmo().pop_back();
    // Removing an entry changes memory only, so the list has to be stored explicitly to survive
    // the reset.
    prefs().setStringArray("allquestionsarray_qmo", store.allquestions_qmo());
    // Without this flag the next store would seed again, giving 200 coins and 125 entries instead
    // of 150 and 124.
    prefs().setBool("firstRun_qmt", true);

    // A later process: the same preferences, a new store.
    DataManager::resetSharedInstanceForTesting();
    auto& later = DataManager::DataManagerSharedInstance();
    EXPECT_EQ(later.coins(), 150);
    EXPECT_EQ(later.allquestions_qmo().size(), 124u);
}

TEST_F(DataManagerTest, AppRunningFirstTimeIsYesOnceAndSavesItsMarkAtOnce) {
    installLists();
    const auto file = resources_ / "prefs.json";
    // Preferences backed by a file are needed to see what reaches the disk, and they are set
    // before the store exists so that seeding goes into them.
    platform::Preferences::setStandard(std::make_shared<platform::Preferences>(file));
    auto& store = DataManager::DataManagerSharedInstance();
    // Saves what seeding wrote, so the mark made next is the only change that could still be
    // waiting.
    platform::Preferences::standard().synchronize();

    // The call both answers and leaves the mark, so a second call gives false.
    EXPECT_TRUE(store.IsAppRunningFirstTime());
    EXPECT_EQ(prefs().stringForKey("IsAppRunningFirstTime_qmt"), "R");
    // No synchronize follows the call in this test, so clean preferences and the key in the file
    // show that the method saved the mark itself.
    EXPECT_FALSE(prefs().dirty());
    EXPECT_NE(platform::readWholeFile(file).value_or("").find("IsAppRunningFirstTime_qmt"), std::string::npos);
    EXPECT_FALSE(store.IsAppRunningFirstTime());
}
