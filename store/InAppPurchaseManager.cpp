/*
 * Sells coin packs through the platform's payment queue and adds the bought coins to the player's
 * progress. A purchase checks the network, fetches the store's products unless they are cached,
 * queues a payment and then waits for the queue to call back with transactions. A purchased
 * transaction is credited and recorded in the preferences before it is finished. The outcome goes
 * out through one stored completion triple, which a new purchase or restore overwrites. The
 * manager must be owned by a shared_ptr, as it hands itself out as delegate and observer.
 */
#include "store/InAppPurchaseManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"
#include "platform/services/Analytics.h"
#include "platform/services/Reachability.h"
#include "platform/ui/AlertView.h"
#include "progress/DataManager.h"

#include <algorithm>
#include <mutex>

using platform::PaymentTransaction;
using platform::TransactionState;

namespace {

std::shared_ptr<InAppPurchaseManager>& sharedSlot() {
    static std::shared_ptr<InAppPurchaseManager> manager;
    return manager;
}

// How many credited transaction identifiers are remembered; far more than can be waiting.
constexpr std::size_t kCreditedMemory = 100;

void showAlert(const std::string& title, const std::string& message, const std::string& button) {
    std::make_shared<platform::AlertView>(title, message, nullptr, button)->show();
}

} // namespace

// The entries must stay in number order from 1 without gaps, because a purchase takes entry number
// - 1 instead of searching.
const std::array<CoinPack, 6>& coinPacks() {
    static const std::array<CoinPack, 6> packs{{
        {1, "com.corvida.Torvanta.350coins", 350, "350 Coins Purchased."},
        {2, "com.corvida.Torvanta.750coins", 750, "750 Coins Purchased."},
        {3, "com.corvida.Torvanta.2250coins", 2250, "2250 Coins Purchased."},
        {4, "com.corvida.Torvanta.5000coins", 5000, "5000 Coins Purchased."},
        {5, "com.corvida.Torvanta.12000coins", 12000, "12000 Coins Purchased."},
        {6, "com.corvida.Torvanta.72000coins", 72000, "72000 Coins Purchased."},
    }};
    return packs;
}

InAppPurchaseManager& InAppPurchaseManager::InAppPurchaseManagerSharedInstance() {
    static std::mutex lock;
    std::lock_guard guard(lock);
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<InAppPurchaseManager>();
    return *slot;
}

void InAppPurchaseManager::resetSharedInstanceForTesting() { sharedSlot().reset(); }

InAppPurchaseManager::InAppPurchaseManager() {
    for (const CoinPack& pack : coinPacks()) ProductIdentifiers_.insert(pack.productIdentifier);
}

// Stores the triple first, since the paths from here, even the offline one, report through it.
// Clearing payment_ means that a late transaction of an earlier purchase is still credited but no
// longer reported as this one's outcome. Pack 3 reads entry 2, the 2250-coin product; 0 or 7
// leaves ProductNumber_ empty, which Start_Purchasing turns into an error.
void InAppPurchaseManager::PurchaseProductWithNumber_Delegate_WithSelector_WithErrorSelector(
    int number, std::shared_ptr<ActionTarget> delegate, std::string selector, std::string errorSelector) {
    Delegate_ = std::move(delegate);
    Selector_ = std::move(selector);
    ErrorSelector_ = std::move(errorSelector);
    ProductNumber_.reset();
    Product_.reset();
    payment_.reset();
    if (number >= 1 && number <= static_cast<int>(coinPacks().size()))
        ProductNumber_ = coinPacks()[number - 1].productIdentifier;

    if (!Is_Network_Reachable()) {
        Return_Back_Error();
        return;
    }
    if (!Products_.empty()) {
        Start_Purchasing();
        return;
    }
    if (Request_) Request_->cancel(); // only the newest request may go on to buy
    Request_ = std::make_shared<platform::ProductsRequest>(ProductIdentifiers_);
    Request_->setDelegate(shared_from_this());
    Request_->start();
}

// Either a general connection or local Wi-Fi is enough. The alert is shown here, so the caller
// only has to run the error action.
bool InAppPurchaseManager::Is_Network_Reachable() {
    using platform::NetworkStatus;
    using platform::Reachability;
    const NetworkStatus internet = Reachability::reachabilityForInternetConnection().currentReachabilityStatus();
    const NetworkStatus wifi = Reachability::reachabilityForLocalWiFi().currentReachabilityStatus();
    if (internet != NetworkStatus::NotReachable || wifi != NetworkStatus::NotReachable) return true;
    showAlert("Network Connectivity Problem", "Please Check Your Internet Connection", "OK");
    return false;
}

// Caches a response that holds products and carries on with the waiting purchase. An empty one
// leaves the cache as it was, so the next purchase asks the store again.
void InAppPurchaseManager::productsRequest_didReceiveResponse(platform::ProductsRequest& request,
                                                              const platform::ProductsResponse& response) {
    auto self = shared_from_this(); // the request may have held the last reference
    request.setDelegate(nullptr);
    // This may destroy the request, which is why its delegate is detached before and the request
    // is not used below.
    Request_.reset();
    if (!response.products.empty()) {
        Products_ = response.products;
        Start_Purchasing();
        return;
    }
    showAlert("Error !!", "Unable To Connect To Itunes", "Try Later");
    Return_Back_Error();
}

void InAppPurchaseManager::request_didFailWithError(platform::ProductsRequest&, const platform::StoreError& error) {
    auto self = shared_from_this();
    platform::log("Failed to connect with error: " + error.localizedDescription);
    showAlert("Error", "Cannot Connect To Itunes Store!!", "Dismiss");
    Return_Back_Error();
}

void InAppPurchaseManager::Start_Purchasing() {
    if (!ProductNumber_) {
        showAlert("Error !!", "Selected Product Is Not Available In Store, Try Later", "OK");
        Return_Back_Error();
        return;
    }
    auto match = std::find_if(Products_.begin(), Products_.end(), [&](const platform::StoreProduct& p) {
        return p.productIdentifier == *ProductNumber_;
    });
    if (match == Products_.end()) {
        Return_Back_Error();
        return;
    }
    Product_ = *match;
    // payment_ and the observer must both be in place before addPayment, as the queue's updates
    // are matched against the one and delivered to the other.
    payment_ = platform::Payment::paymentWithProduct(*Product_);
    observeQueue();
    platform::PaymentQueue::defaultQueue().addPayment(payment_);
}

// Locking the weak pointer gives null once the old queue is gone, so a new queue gets its observer
// even if it reuses the old address.
void InAppPurchaseManager::observeQueue() {
    platform::PaymentQueue& queue = platform::PaymentQueue::defaultQueue();
    if (observed_.lock().get() == &queue) return;
    observed_ = queue.weak_from_this();
    queue.addTransactionObserver(shared_from_this());
}

void InAppPurchaseManager::paymentQueue_updatedTransactions(platform::PaymentQueue&,
                                                            const platform::TransactionList& transactions) {
    auto self = shared_from_this();
    for (const auto& transaction : transactions) {
        switch (transaction->transactionState()) {
        case TransactionState::Purchased: Transaction_Completed(*transaction); break;
        case TransactionState::Failed: Transaction_Failed(*transaction); break;
        case TransactionState::Restored:
            ++restore_count;
            Transaction_Restored(*transaction);
            if (restore_count == static_cast<int>(transactions.size())) Return_Back_Successfully();
            break;
        case TransactionState::Purchasing: break;
        }
    }
}

void InAppPurchaseManager::Transaction_Completed(PaymentTransaction& transaction) {
    creditOnce(transaction, transaction.payment()->productIdentifier);
    // A transaction of another purchase (one left by an earlier run) is credited and finished
    // but says nothing about the purchase in progress.
    if (belongsToCurrentPurchase(transaction)) Return_Back_Successfully();
}

// A cancelled payment is not logged, but it still runs the error action when it belongs to the
// current purchase.
void InAppPurchaseManager::Transaction_Failed(PaymentTransaction& transaction) {
    const bool current = belongsToCurrentPurchase(transaction);
    if (transaction.error() && transaction.error()->code != platform::kPaymentCancelledCode)
        platform::log("Transaction error: " + transaction.error()->localizedDescription);
    platform::PaymentQueue::defaultQueue().finishTransaction(transaction);
    if (current) Return_Back_Error();
}

// A restored transaction is credited for the product of the original payment. No action runs here;
// the caller's count decides when to report.
void InAppPurchaseManager::Transaction_Restored(PaymentTransaction& transaction) {
    const auto& original = transaction.originalTransaction();
    creditOnce(transaction, original ? original->payment()->productIdentifier : std::string());
}

// Compares the payment objects, not the product identifiers, so two purchases of the same pack are
// told apart. While payment_ is empty the answer is false.
bool InAppPurchaseManager::belongsToCurrentPurchase(const PaymentTransaction& transaction) const {
    return payment_ && transaction.payment() == payment_;
}

void InAppPurchaseManager::creditOnce(PaymentTransaction& transaction, const std::string& productIdentifier) {
    platform::Preferences& prefs = platform::Preferences::standard();
    std::vector<std::string> credited = prefs.stringArrayForKey(kCreditedTransactionsKey);
    const std::string& id = transaction.transactionIdentifier();
    const bool already = std::find(credited.begin(), credited.end(), id) != credited.end();
    bool saved = true;
    // An identifier already on the list skips the credit and leaves saved true, so the transaction
    // is simply finished.
    if (!already) {
        Unlock_Functionality_For(productIdentifier);
        credited.push_back(id);
        // Drops the oldest entries first: with 101 in the list, the range to erase is just the
        // first one.
        if (credited.size() > kCreditedMemory) credited.erase(credited.begin(), credited.end() - kCreditedMemory);
        prefs.setStringArray(kCreditedTransactionsKey, credited);
        // The credit must be on disk before the store forgets the transaction.
        saved = prefs.synchronize();
    }
    if (saved)
        platform::PaymentQueue::defaultQueue().finishTransaction(transaction);
    else
        platform::log("In-app purchase: the credit could not be saved; the transaction is kept for a later run");
}

void InAppPurchaseManager::Unlock_Functionality_For(const std::string& productIdentifier) {
    for (const CoinPack& pack : coinPacks()) {
        if (productIdentifier != pack.productIdentifier) continue;
        // setCoins takes the change, not the new total: the launch tests pass -73 and see 200
        // become 127.
        DataManager::DataManagerSharedInstance().setCoins(pack.coins);
        platform::Analytics::shared().logEvent(pack.event);
        return;
    }
}

void InAppPurchaseManager::Return_Back_Successfully() { invoke(Selector_); }

void InAppPurchaseManager::Return_Back_Error() { invoke(ErrorSelector_); }

// The name is taken by value because the clearing below would empty a reference to Selector_ or
// ErrorSelector_ before perform used it. Without a target or a name nothing happens.
void InAppPurchaseManager::invoke(std::string action) {
    if (!Delegate_ || action.empty()) return;
    if (!Delegate_->respondsTo(action)) {
        platform::log("No responce");
        return;
    }
    // Cleared first: the action may start the next purchase, whose triple must stand.
    auto target = std::move(Delegate_);
    Delegate_.reset();
    Selector_.clear();
    ErrorSelector_.clear();
    target->perform(action);
}

// Needs no product request, as restored transactions lead to their own products. The count starts
// again at 0 and is later compared with the size of a delivered batch.
void InAppPurchaseManager::Restore_ProductsWithDelegate_WithSelector_WithErrorSelector(
    std::shared_ptr<ActionTarget> delegate, std::string selector, std::string errorSelector) {
    restore_count = 0;
    Delegate_ = std::move(delegate);
    Selector_ = std::move(selector);
    ErrorSelector_ = std::move(errorSelector);
    observeQueue();
    platform::PaymentQueue::defaultQueue().restoreCompletedTransactions();
}
