#include "StoreWorld.h"

#include "platform/services/StoreJournal.h"
#include "store/InAppPurchaseManager.h"

#include <fstream>

#include <gtest/gtest.h>

using platform::StoreStandIn;
using Products = StoreStandIn::Products;
using Payments = StoreStandIn::Payments;

namespace {

InAppPurchaseManager& manager() { return InAppPurchaseManager::InAppPurchaseManagerSharedInstance(); }

// Passes the pack number through unchecked, so a row can ask for a pack that does not exist. The
// target records the action it receives, which is why "done" and "failed" are the strings expected
// in `invoked`.
void buy(int pack, const std::shared_ptr<RecordingTarget>& target) {
    manager().PurchaseProductWithNumber_Delegate_WithSelector_WithErrorSelector(pack, target, "done", "failed");
}

struct Outcome {
    const char* name;
    int pack;
    bool reachable;
    Products products;
    std::vector<int> offered; // Products::Some
    Payments payments;
    int failureCode;
    // expected
    int coinsAdded;
    std::vector<std::string> events;
    std::vector<std::string> alerts;
    std::vector<std::string> logLines;
    // Cancelled and failed payments count here as well as purchased ones, because they too have to
    // be finished to leave the queue. A payment still purchasing counts 0.
    int finished;
    std::vector<std::string> invoked;
    // True when the action has already run by the time the purchase call returns, before the world
    // is settled; in the table that is the unreachable network.
    bool endsInsideTheCall;
};

// Two rows look alike but differ in what the player sees: pack 2 missing from an answer that holds
// only 1 and 3 fails without an alert, while pack 7, which no answer can hold, fails with one.
// Cancelling is quiet too, with neither an alert nor a log line, whereas a failed payment is
// logged.
const Outcome kOutcomes[] = {
    {"no network", 1, false, Products::All, {}, Payments::Purchase, 0,
     0, {}, {"Network Connectivity Problem / Please Check Your Internet Connection"}, {}, 0, {"failed"}, true},
    {"no products", 1, true, Products::None, {}, Payments::Purchase, 0,
     0, {}, {"Error !! / Unable To Connect To Itunes"}, {}, 0, {"failed"}, false},
    {"request error", 1, true, Products::Error, {}, Payments::Purchase, 0,
     0, {}, {"Error / Cannot Connect To Itunes Store!!"},
     {"Failed to connect with error: The store could not be reached."}, 0, {"failed"}, false},
    {"product missing", 2, true, Products::Some, {1, 3}, Payments::Purchase, 0,
     0, {}, {}, {}, 0, {"failed"}, false},
    {"no such pack", 7, true, Products::All, {}, Payments::Purchase, 0,
     0, {}, {"Error !! / Selected Product Is Not Available In Store, Try Later"}, {}, 0, {"failed"}, false},
    {"purchased 350", 1, true, Products::All, {}, Payments::Purchase, 0,
     350, {"350 Coins Purchased."}, {}, {}, 1, {"done"}, false},
    {"purchased 2250", 3, true, Products::All, {}, Payments::Purchase, 0,
     2250, {"2250 Coins Purchased."}, {}, {}, 1, {"done"}, false},
    {"purchased 72000", 6, true, Products::All, {}, Payments::Purchase, 0,
     72000, {"72000 Coins Purchased."}, {}, {}, 1, {"done"}, false},
    {"cancelled", 4, true, Products::All, {}, Payments::Cancel, 0,
     0, {}, {}, {}, 1, {"failed"}, false},
    {"failed", 5, true, Products::All, {}, Payments::Fail, 0,
     0, {}, {}, {"Transaction error: The payment could not be completed."}, 1, {"failed"}, false},
    {"left purchasing", 2, true, Products::All, {}, Payments::LeavePurchasing, 0,
     0, {}, {}, {}, 0, {}, false},
};

class PurchaseOutcome : public ::testing::TestWithParam<Outcome> {};

TEST_P(PurchaseOutcome, CreditsAlertsFinishesAndReports) {
    const Outcome& c = GetParam();
    StoreWorldOptions options;
    options.reachable = c.reachable;
    StoreWorld w(options);
    w.store().products = c.products;
    // The offered identifiers must be in place before the purchase starts, since the product
    // request reads the store's settings as they stand then.
    for (int pack : c.offered) w.store().offered.insert(packIdentifier(pack));
    w.store().payments = c.payments;
    const int before = w.coins();
    auto target = std::make_shared<RecordingTarget>();

    buy(c.pack, target);
    // Checked before settle on purpose: afterwards an outcome that came inside the call could not
    // be told from one that came later.
    EXPECT_EQ(!target->invoked.empty(), c.endsInsideTheCall);
    w.settle();

    EXPECT_EQ(w.coins() - before, c.coinsAdded);
    EXPECT_EQ(w.events(), c.events);
    EXPECT_EQ(w.alertTitles(), c.alerts);
    EXPECT_EQ(w.flowLogLines(), c.logLines);
    EXPECT_EQ(static_cast<int>(w.store().finished.size()), c.finished);
    EXPECT_EQ(target->invoked, c.invoked);
    // Reachability alone decides the count. Even pack 7 costs one request, while an unreachable
    // network ends the purchase before any is made.
    EXPECT_EQ(w.store().productsRequests, c.reachable ? 1 : 0);
    // A purchase that reached the store leaves nothing unfinished but a payment still open.
    const std::size_t open = c.payments == Payments::LeavePurchasing ? 1 : 0;
    EXPECT_EQ(platform::PaymentQueue::defaultQueue().transactions().size(), open);
}

INSTANTIATE_TEST_SUITE_P(Table, PurchaseOutcome, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // Test names may hold only letters, digits and underscores, so "no
                             // such pack" becomes no_such_pack. Names must still differ after this
                             // replacement. The cast is needed because isalnum is undefined for
                             // negative char values.
                             for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The completion triple: nothing without a target or an action; an action the target lacks
// is logged and leaves the triple set.
TEST(CompletionTriple, InvokesOnlyAnAnsweredActionAndClearsOnlyThen) {
    struct Case {
        const char* name;
        bool withTarget;
        std::string errorAction;
        std::vector<std::string> invoked;
        bool loggedNoAnswer;
        bool leftSet;
    };
    // `leftSet` is false for two different reasons: without a target there was nothing to hold,
    // and after an answered action the triple has been cleared. An empty action name is passed
    // over without a log line, but the target stays set.
    const Case cases[] = {
        {"no target", false, "failed", {}, false, false},
        {"no error action", true, "", {}, false, true},
        {"answered", true, "failed", {"failed"}, false, false},
        {"not answered", true, "vanished", {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWorldOptions options;
        options.reachable = false; // the error action runs at once
        StoreWorld w(options);
        auto target = std::make_shared<RecordingTarget>();
        manager().PurchaseProductWithNumber_Delegate_WithSelector_WithErrorSelector(
            1, c.withTarget ? target : nullptr, "done", c.errorAction);
        EXPECT_EQ(target->invoked, c.invoked);
        EXPECT_EQ(w.flowLogLines(), c.loggedNoAnswer ? std::vector<std::string>{"No responce"}
                                                     : std::vector<std::string>{});
        EXPECT_EQ(manager().hasCompletionTarget(), c.leftSet);
    }
}

// The first target answers neither action, so its triple outlives its own purchase. The second
// purchase must overwrite it, or the later outcome would be reported to the wrong target.
TEST(CompletionTriple, ALeftoverTripleIsReplacedByTheNextPurchase) {
    StoreWorld w;
    w.store().payments = Payments::Purchase;
    auto silent = std::make_shared<RecordingTarget>();
    manager().PurchaseProductWithNumber_Delegate_WithSelector_WithErrorSelector(1, silent, "vanished", "vanished");
    w.settle();
    EXPECT_TRUE(manager().hasCompletionTarget());

    auto target = std::make_shared<RecordingTarget>();
    buy(2, target);
    w.settle();
    EXPECT_EQ(target->invoked, std::vector<std::string>{"done"});
    EXPECT_TRUE(silent->invoked.empty());
    EXPECT_FALSE(manager().hasCompletionTarget());
}

// Two purchases in one process: what the first leaves in the product cache decides whether the
// second asks the store for products again.
TEST(TwoPurchases, ShareOneObserverAndTheFilledProductCache) {
    struct Case {
        const char* name;
        Products first;
        std::vector<int> offered;
        int firstPack, secondPack;
        int requests;
        std::vector<std::string> firstInvoked;
        int coinsAdded;
    };
    // In the partial case the store first offers only pack 3: pack 1 fails, yet the answer is
    // kept, and pack 3 is then bought with no second request, adding 2250. An empty answer is not
    // kept, so buying pack 1 again makes the count 2 and adds 350. These counts hold only if a new
    // world starts with an empty product cache.
    const Case cases[] = {
        {"both bought", Products::All, {}, 1, 2, 1, {"done"}, 350 + 750},
        {"empty answer is not cached", Products::None, {}, 1, 1, 2, {"failed"}, 350},
        {"partial answer is cached", Products::Some, {3}, 1, 3, 1, {"failed"}, 2250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWorld w;
        w.store().payments = Payments::Purchase;
        w.store().products = c.first;
        for (int pack : c.offered) w.store().offered.insert(packIdentifier(pack));
        const int before = w.coins();
        auto first = std::make_shared<RecordingTarget>();
        buy(c.firstPack, first);
        w.settle();
        // From here a new request would return every pack, so a count of 1 shows that the second
        // purchase was served from the cache.
        w.store().products = Products::All;
        auto second = std::make_shared<RecordingTarget>();
        buy(c.secondPack, second);
        w.settle();

        EXPECT_EQ(first->invoked, c.firstInvoked);
        EXPECT_EQ(second->invoked, std::vector<std::string>{"done"});
        EXPECT_EQ(w.store().productsRequests, c.requests);
        EXPECT_EQ(platform::PaymentQueue::defaultQueue().observerCount(), 1u);
        EXPECT_EQ(w.coins() - before, c.coinsAdded);
    }
}

// Transactions an earlier run left unfinished: written into the store's record before the
// world starts, they arrive when the first payment registers the manager.
std::filesystem::path journalIn(const std::filesystem::path& dir) { return dir / "store-transactions.json"; }

// The directory has to exist first: an ofstream does not create it, and the failed open would go
// unnoticed and leave no journal.
void writeJournal(const std::filesystem::path& dir, const std::string& text) {
    std::filesystem::create_directories(dir);
    std::ofstream(journalIn(dir)) << text;
}

// Returns a path that does not exist yet. Runs with the same seed share the path, so whatever an
// aborted run left there is removed before it can act as saved state.
std::filesystem::path freshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("store-test-" + name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(StaleTransactions, AreCreditedAndFinishedWithoutEndingThePurchaseInProgress) {
    const auto dir = freshDir("stale");
    // State 1 is a purchase and state 2 a failure carrying its error. Only old-750 names a pack
    // the game knows, so the three records should add 750 coins in total.
    writeJournal(dir, R"({"transactions": [
        {"id": "old-750", "product": "com.corvida.Torvanta.750coins", "state": 1},
        {"id": "old-unknown", "product": "com.elsewhere.gems", "state": 1},
        {"id": "old-failed", "product": "com.corvida.Torvanta.350coins", "state": 2,
         "error": {"code": 0, "message": "Declined."}}]})");
    StoreWorldOptions options;
    options.dataDir = dir;
    StoreWorld w(options);
    // The new payment is left open, so the coins, finished transactions and log line checked below
    // can only come from the three seeded records.
    w.store().payments = Payments::LeavePurchasing;
    const int before = w.coins();
    auto target = std::make_shared<RecordingTarget>();
    buy(1, target);
    w.settle();

    // The earlier run's purchase is credited, the unknown one credits nothing, all three are
    // finished, and none of them speaks for the payment still open.
    EXPECT_EQ(w.coins() - before, 750);
    EXPECT_EQ(w.events(), std::vector<std::string>{"750 Coins Purchased."});
    EXPECT_EQ(w.store().finished.size(), 3u);
    EXPECT_EQ(w.flowLogLines(), std::vector<std::string>{"Transaction error: Declined."});
    EXPECT_TRUE(target->invoked.empty());
    EXPECT_TRUE(manager().hasCompletionTarget());
    std::filesystem::remove_all(dir);
}

// Copies the data directory at the instant before the finish and opens the copy as a second run.
// The coins must already be saved there, and the transaction, which arrives again, must be
// finished without being credited again.
TEST(StaleTransactions, ACrashBetweenCreditAndFinishNeverCreditsTwice) {
    const auto dir = freshDir("crash");
    const auto snapshot = freshDir("crash-snapshot");
    // Declared outside the block because the second world is compared with it. The end of the
    // block destroys the first world before the second one starts.
    int seeded = 0;
    {
        StoreWorldOptions options;
        options.dataDir = dir;
        StoreWorld w(options);
        seeded = w.coins();
        w.store().payments = Payments::Purchase;
        // The disk as a crash at the instant of finishing would leave it.
        w.store().beforeFinish = [&](const platform::PaymentTransaction&) {
            std::filesystem::copy(dir, snapshot, std::filesystem::copy_options::recursive);
        };
        buy(1, std::make_shared<RecordingTarget>());
        w.settle();
        ASSERT_TRUE(std::filesystem::exists(snapshot));
    }
    // The copy was taken while the first world was running, so that world's lock file may have
    // come along. Removing a file that is absent is not an error.
    std::filesystem::remove(snapshot / "instance.lock");
    StoreWorldOptions options;
    options.dataDir = snapshot;
    StoreWorld w(options);
    EXPECT_EQ(w.coins(), seeded + 350) << "the credit was on disk before the finish";
    ASSERT_EQ(platform::StoreJournal::load(journalIn(snapshot)).size(), 1u);

    // Buying pack 2 registers the manager, which brings back the old pack 1 transaction as well.
    // Two transactions are finished but only 750 is added: the total is seeded + 350 + 750, not
    // seeded + 700 + 750.
    w.store().payments = Payments::Purchase;
    auto target = std::make_shared<RecordingTarget>();
    buy(2, target);
    w.settle();
    EXPECT_EQ(w.coins(), seeded + 350 + 750);
    EXPECT_EQ(w.store().finished.size(), 2u);
    EXPECT_TRUE(platform::StoreJournal::load(journalIn(snapshot)).empty());
    EXPECT_EQ(target->invoked, std::vector<std::string>{"done"});
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(snapshot);
}

// Packs 2 and 4 come back as two transactions, each credited and finished, 750 + 5000 coins, yet
// the target hears "done" once and not once per pack.
TEST(Restore, CreditsEachRestoredPackAndReportsOnceForTheWholeUpdate) {
    StoreWorld w;
    w.store().restorable = {packIdentifier(2), packIdentifier(4)};
    const int before = w.coins();
    auto target = std::make_shared<RecordingTarget>();
    manager().Restore_ProductsWithDelegate_WithSelector_WithErrorSelector(target, "done", "failed");
    w.settle();
    EXPECT_EQ(w.coins() - before, 750 + 5000);
    EXPECT_EQ(target->invoked, std::vector<std::string>{"done"});
    EXPECT_EQ(w.store().finished.size(), 2u);
}

} // namespace
