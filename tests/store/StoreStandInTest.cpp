#include "StoreWorld.h"

#include "platform/services/StoreJournal.h"
#include "platform/ui/Window.h"

#include <fstream>

#include <gtest/gtest.h>

using platform::PaymentQueue;
using platform::StoreJournal;
using platform::TransactionList;
using platform::TransactionState;

namespace {

// Notes every update: the product and state of each transaction.
class Watcher : public platform::PaymentTransactionObserver {
public:
    void paymentQueue_updatedTransactions(PaymentQueue&, const TransactionList& transactions) override {
        for (const auto& t : transactions) {
            seen.push_back(t->payment()->productIdentifier + ":" + std::to_string(static_cast<int>(t->transactionState())));
            last = t;
        }
    }
    std::vector<std::string> seen;
    // Held so that a test can inspect or finish the transaction after the update has returned.
    std::shared_ptr<platform::PaymentTransaction> last;
};

// Makes the payment straight from a pack number, so no product request has to come first.
std::shared_ptr<const platform::Payment> paymentOf(int pack) {
    return platform::Payment::paymentWithProduct({packIdentifier(pack), "", ""});
}

TEST(StoreSheet, ShowsThePackAndItsPriceAndAnswersEveryObserver) {
    struct Case { const char* button; TransactionState state; int code; };
    // Code 0 stands for "no error" here, as a purchased transaction carries none; a cancelled one
    // must carry the cancel code.
    const Case cases[] = {{"storeBuyButton", TransactionState::Purchased, 0},
                          {"storeCancelButton", TransactionState::Failed, platform::kPaymentCancelledCode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        StoreWorld w;
        auto a = std::make_shared<Watcher>(), b = std::make_shared<Watcher>();
        PaymentQueue& queue = PaymentQueue::defaultQueue();
        queue.addTransactionObserver(a);
        queue.addTransactionObserver(b);
        queue.addPayment(paymentOf(1));
        w.settle();

        ASSERT_EQ(w.world().window().sheets().size(), 1u);
        const std::string sheet = w.world().dump().dump();
        EXPECT_NE(sheet.find("350 Test Coins"), std::string::npos);
        EXPECT_NE(sheet.find("$1.99"), std::string::npos);

        w.world().tap(c.button);
        w.settle();
        EXPECT_TRUE(w.world().window().sheets().empty());
        const std::string id = packIdentifier(1);
        // Each observer must see exactly two updates in this order: 0 while the sheet is open,
        // then the state of the button tapped.
        const std::vector<std::string> states{id + ":0", id + ":" + std::to_string(static_cast<int>(c.state))};
        EXPECT_EQ(a->seen, states);
        EXPECT_EQ(b->seen, states);
        ASSERT_TRUE(a->last);
        EXPECT_EQ(a->last->error() ? a->last->error()->code : 0, c.code);
    }
}

// The watcher only records and never finishes anything, so the answered transaction must still be
// on disk after settling. Finishing it has to clear both the journal and the queue.
TEST(StoreQueue, KeepsAnAnsweredTransactionOnDiskUntilItIsFinished) {
    StoreWorld w;
    w.store().payments = platform::StoreStandIn::Payments::Purchase;
    auto watcher = std::make_shared<Watcher>();
    PaymentQueue& queue = PaymentQueue::defaultQueue();
    queue.addTransactionObserver(watcher);
    queue.addPayment(paymentOf(3));
    w.settle();
    const auto journal = w.world().dataDir() / "store-transactions.json";
    ASSERT_EQ(StoreJournal::load(journal).size(), 1u);
    EXPECT_EQ(StoreJournal::load(journal)[0]->transactionIdentifier(), watcher->last->transactionIdentifier());

    queue.finishTransaction(*watcher->last);
    EXPECT_TRUE(StoreJournal::load(journal).empty());
    EXPECT_TRUE(queue.transactions().empty());
}

TEST(StoreJournalFile, RejectsDamagedRecordsAndSetsADamagedFileAside) {
    // From top to bottom: text that is not JSON, a list of the wrong type, a record without an id,
    // an unknown state, and an error without its code.
    const char* damaged[] = {
        "not json",
        R"({"transactions": 3})",
        R"({"transactions": [{"product": "p", "state": 1}]})",
        R"({"transactions": [{"id": "t", "product": "p", "state": 9}]})",
        R"({"transactions": [{"id": "t", "product": "p", "state": 2, "error": {"message": "no code"}}]})",
    };
    for (const char* text : damaged) EXPECT_THROW(StoreJournal::parse(text), std::runtime_error) << text;

    const auto dir = std::filesystem::temp_directory_path() / "store-journal-test";
    std::filesystem::create_directories(dir);
    // This record is well-formed JSON with a bad state. parse throws on it, but load gives an
    // empty list and renames the file, so its content is kept.
    std::ofstream(dir / "t.json") << damaged[3];
    EXPECT_TRUE(StoreJournal::load(dir / "t.json").empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "t.json.damaged"));
    std::filesystem::remove_all(dir);
}

TEST(StoreJournalFile, KeepsEveryFieldOfATransaction) {
    auto original = std::make_shared<platform::PaymentTransaction>("t1", paymentOf(2), TransactionState::Purchased);
    // Between them the two records cover the optional parts: t2 carries an error, and t3 has none
    // but points to the original purchase t1.
    TransactionList list{
        std::make_shared<platform::PaymentTransaction>("t2", paymentOf(5), TransactionState::Failed,
                                                       platform::StoreError{7, "Declined."}),
        std::make_shared<platform::PaymentTransaction>("t3", paymentOf(2), TransactionState::Restored, std::nullopt,
                                                       original)};
    // Parsing makes new objects, so the two sides are compared as text and not by pointer.
    EXPECT_EQ(StoreJournal::serialize(StoreJournal::parse(StoreJournal::serialize(list))),
              StoreJournal::serialize(list));
}

} // namespace
