/*
 * Takes a payment from being queued to being finished. A new transaction is announced as
 * Purchasing, then settled by the StoreStandIn setting or by the player's choice on a sheet;
 * completing it records the state, saves and announces it again, and it stays queued until it is
 * finished. Observers are called only from tasks posted to the main run loop. Those tasks hold the
 * queue weakly, so they do nothing once it is gone, and the queue itself must be owned by a
 * shared_ptr.
 */
#include "Store.h"

#include "StoreJournal.h"
#include "StoreSheet.h"
#include "StoreStandIn.h"

#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <random>

namespace platform {
namespace {

std::shared_ptr<PaymentQueue>& queueSlot() {
    static std::shared_ptr<PaymentQueue> queue;
    return queue;
}

// Purchasing is the one state that is not final. This test decides what is saved, what a new
// observer is sent and what may be finished.
bool isFinal(TransactionState state) {
    return state == TransactionState::Purchased || state == TransactionState::Failed ||
           state == TransactionState::Restored;
}

std::shared_ptr<Payment> paymentFor(const std::string& productIdentifier) {
    auto payment = std::make_shared<Payment>();
    payment->productIdentifier = productIdentifier;
    return payment;
}

const StoreError kCancelled{kPaymentCancelledCode, "The payment was cancelled."};

} // namespace

PaymentQueue& PaymentQueue::defaultQueue() {
    auto& slot = queueSlot();
    // A queue belongs to one data directory; a world on another one gets its own.
    const auto journal = DataDirectory::current() / "store-transactions.json";
    // Replacing the slot releases its hold on the old queue, so a reference returned earlier must
    // not be kept across a change of data directory or a reset.
    if (!slot || slot->journal_ != journal) slot = std::make_shared<PaymentQueue>(journal);
    return *slot;
}

void PaymentQueue::resetDefaultQueue() {
    queueSlot().reset();
    StoreStandIn::reset();
}

// The file is loaded through the member because the parameter has been moved from by then. This
// relies on journal_ being declared before transactions_.
PaymentQueue::PaymentQueue(std::filesystem::path journal)
    : journal_(std::move(journal)), transactions_(StoreJournal::load(journal_)) {}

void PaymentQueue::addTransactionObserver(const std::shared_ptr<PaymentTransactionObserver>& observer) {
    // An expired entry locks to null, so a null observer can look known here; either way the next
    // check returns.
    const bool known = std::any_of(observers_.begin(), observers_.end(),
                                   [&](const auto& weak) { return weak.lock() == observer; });
    if (known || !observer) return;
    observers_.push_back(observer);
    TransactionList waiting;
    std::copy_if(transactions_.begin(), transactions_.end(), std::back_inserter(waiting),
                 [](const auto& t) { return isFinal(t->transactionState()); });
    // Only the newcomer is addressed, so a registration does not repeat these transactions to the
    // other observers.
    if (!waiting.empty()) deliver(std::move(waiting), {observer});
}

void PaymentQueue::removeTransactionObserver(const PaymentTransactionObserver& observer) {
    // Entries whose observer has died are cleared out on the same pass.
    std::erase_if(observers_, [&](const auto& weak) {
        auto live = weak.lock();
        return !live || live.get() == &observer;
    });
}

std::size_t PaymentQueue::observerCount() const {
    return std::count_if(observers_.begin(), observers_.end(), [](const auto& weak) { return !weak.expired(); });
}

void PaymentQueue::addPayment(std::shared_ptr<const Payment> payment) {
    if (!payment) return;
    StoreStandIn::shared().paymentsAdded.push_back(payment->productIdentifier);
    auto transaction = std::make_shared<PaymentTransaction>(makeIdentifier(), std::move(payment),
                                                            TransactionState::Purchasing);
    transactions_.push_back(transaction);
    // The Purchasing notice is posted before the answer is arranged. The notice carries the
    // transaction object itself and not a copy of its state, so observers read whatever state it
    // has when they are called. Nothing is saved yet, because the journal holds only final states.
    deliver({transaction}, observers_);
    answerPayment(transaction);
}

void PaymentQueue::answerPayment(const std::shared_ptr<PaymentTransaction>& transaction) {
    std::weak_ptr<PaymentQueue> weak = shared_from_this();
    const StoreStandIn& store = StoreStandIn::shared();
    // The outcome is chosen when the payment is added, and the task merely carries it. The task
    // owns the transaction but not the queue.
    auto later = [weak, transaction](TransactionState state, std::optional<StoreError> error) {
        RunLoop::main().post([weak, transaction, state, error] {
            if (auto queue = weak.lock()) queue->complete(transaction, state, error);
        });
    };
    switch (store.payments) {
    case StoreStandIn::Payments::Purchase: return later(TransactionState::Purchased, std::nullopt);
    case StoreStandIn::Payments::Fail: return later(TransactionState::Failed, store.paymentError);
    case StoreStandIn::Payments::Cancel: return later(TransactionState::Failed, kCancelled);
    // The transaction stays in the queue as Purchasing, and finishTransaction will refuse it.
    case StoreStandIn::Payments::LeavePurchasing: return;
    case StoreStandIn::Payments::AskPlayer: break;
    }
    // The sheet comes up on the turn after the payment, as the store's own would.
    RunLoop::main().post([weak, transaction] {
        auto queue = weak.lock();
        if (!queue) return;
        const std::string& id = transaction->payment()->productIdentifier;
        Window* window = Window::key();
        if (!window) {
            // Code 0 differs from kPaymentCancelledCode, which is 2, so observers can tell this
            // failure from a cancelled payment.
            queue->complete(transaction, TransactionState::Failed, StoreError{0, "The store cannot be shown."});
            return;
        }
        // A product missing from the catalogue is still shown, with its identifier as the title
        // and an empty price.
        StoreProduct product = StoreStandIn::catalogueProduct(id).value_or(StoreProduct{id, id, ""});
        window->presentSheet(StoreSheet::make(product, window->bounds().size(), [weak, transaction](bool bought) {
            if (auto q = weak.lock())
                q->complete(transaction, bought ? TransactionState::Purchased : TransactionState::Failed,
                            bought ? std::nullopt : std::optional<StoreError>(kCancelled));
        }));
    });
}

void PaymentQueue::complete(const std::shared_ptr<PaymentTransaction>& transaction, TransactionState state,
                            std::optional<StoreError> error) {
    // The queue holds this same object, so the change is visible to save, which keeps only final
    // states. The state must therefore be set first.
    transaction->state_ = state;
    transaction->error_ = std::move(error);
    // On disk before anyone hears of it, so that a crash from here on brings it back.
    save();
    deliver({transaction}, observers_);
}

// The recipients are copied when the notice is posted. An observer that dies before the task runs
// is skipped; one that is removed but still alive is called; one added in between is not in this
// list, but addTransactionObserver sends it the final transactions itself.
void PaymentQueue::deliver(TransactionList transactions, std::vector<std::weak_ptr<PaymentTransactionObserver>> to) {
    std::weak_ptr<PaymentQueue> weak = shared_from_this();
    RunLoop::main().post([weak, transactions = std::move(transactions), to = std::move(to)] {
        // The lock is held for the whole loop, so the queue outlives a reset made by an observer.
        auto queue = weak.lock();
        if (!queue) return;
        for (const auto& observer : to)
            if (auto live = observer.lock()) live->paymentQueue_updatedTransactions(*queue, transactions);
    });
}

void PaymentQueue::finishTransaction(PaymentTransaction& transaction) {
    if (!isFinal(transaction.transactionState())) {
        log("In-app store: a transaction cannot be finished while it is being purchased");
        return;
    }
    auto it = std::find_if(transactions_.begin(), transactions_.end(),
                           [&](const auto& t) { return t.get() == &transaction; });
    if (it == transactions_.end()) return;
    StoreStandIn& store = StoreStandIn::shared();
    // The hook runs while the transaction is still queued and on disk. It must not add or remove
    // transactions, since `it` is used again below.
    if (store.beforeFinish) store.beforeFinish(transaction);
    store.finished.push_back(transaction.payment() ? transaction.payment()->productIdentifier : "");
    auto keep = *it; // the caller may hold nothing else
    transactions_.erase(it);
    save();
}

void PaymentQueue::restoreCompletedTransactions() {
    TransactionList restored;
    // Each identifier gives two transactions, but only the restored one is queued; the original is
    // reached through it and saved inside it. The batch is saved and delivered once, after the
    // loop.
    for (const std::string& id : StoreStandIn::shared().restorable) {
        auto original = std::make_shared<PaymentTransaction>(makeIdentifier(), paymentFor(id),
                                                             TransactionState::Purchased);
        auto transaction = std::make_shared<PaymentTransaction>(makeIdentifier(), paymentFor(id),
                                                                TransactionState::Restored, std::nullopt, original);
        transactions_.push_back(transaction);
        restored.push_back(transaction);
    }
    if (restored.empty()) return;
    save();
    deliver(std::move(restored), observers_);
}

void PaymentQueue::save() const {
    TransactionList kept;
    // Purchasing transactions are left out, so a payment still open when the program ends is not
    // brought back on the next run.
    std::copy_if(transactions_.begin(), transactions_.end(), std::back_inserter(kept),
                 [](const auto& t) { return isFinal(t->transactionState()); });
    StoreJournal::save(journal_, kept);
}

std::string PaymentQueue::makeIdentifier() {
    static std::mt19937_64 generator{std::random_device{}()};
    static const char* digits = "0123456789abcdef";
    std::string id = "txn-";
    // Sixteen steps of four bits use up the 64-bit value, lowest digit first: 0x2a gives "txn-a2"
    // followed by fourteen zeros. The length is therefore fixed at 20 characters.
    for (std::uint64_t value = generator(), i = 0; i < 16; ++i, value >>= 4) id += digits[value & 15];
    return id;
}

} // namespace platform
