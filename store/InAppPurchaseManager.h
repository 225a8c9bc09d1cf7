#pragma once
#include "platform/services/Store.h"
#include "store/ActionTarget.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One coin pack of the shop: the pack number is the tag of the shop's pack button.
struct CoinPack {
    int number;
    const char* productIdentifier;
    int coins;
    const char* event; // the usage-analytics event logged when the pack is credited
};

const std::array<CoinPack, 6>& coinPacks();

// Buys coin packs through the in-app store and credits their coins through the progress store.
// One purchase at a time: the caller hands over a pack number with a completion triple (a
// target and the names of its success and error actions) and learns the outcome from one of
// the two actions, which may run before the purchase call returns.
class InAppPurchaseManager final : public platform::ProductsRequestDelegate,
                                   public platform::PaymentTransactionObserver,
                                   public std::enable_shared_from_this<InAppPurchaseManager> {
public:
    static InAppPurchaseManager& InAppPurchaseManagerSharedInstance();
    // Forgets the shared manager so that a test can build a fresh world.
    static void resetSharedInstanceForTesting();

    void PurchaseProductWithNumber_Delegate_WithSelector_WithErrorSelector(
        int number, std::shared_ptr<ActionTarget> delegate, std::string selector, std::string errorSelector);
    void Restore_ProductsWithDelegate_WithSelector_WithErrorSelector(
        std::shared_ptr<ActionTarget> delegate, std::string selector, std::string errorSelector);

    void productsRequest_didReceiveResponse(platform::ProductsRequest& request,
                                            const platform::ProductsResponse& response) override;
    void request_didFailWithError(platform::ProductsRequest& request, const platform::StoreError& error) override;
    void paymentQueue_updatedTransactions(platform::PaymentQueue& queue,
                                          const platform::TransactionList& transactions) override;

    // The product cache: the products of the first response that held any.
    const std::vector<platform::StoreProduct>& Products() const { return Products_; }
    const std::optional<std::string>& ProductNumber() const { return ProductNumber_; }
    bool hasCompletionTarget() const { return Delegate_ != nullptr; }

    // The preference listing the transactions already credited, so that a transaction
    // delivered again after a crash is finished without a second credit.
    static constexpr const char* kCreditedTransactionsKey = "creditedTransactions";

    InAppPurchaseManager();

private:
    bool Is_Network_Reachable();
    void Start_Purchasing();
    void Unlock_Functionality_For(const std::string& productIdentifier);
    void Transaction_Completed(platform::PaymentTransaction& transaction);
    void Transaction_Failed(platform::PaymentTransaction& transaction);
    void Transaction_Restored(platform::PaymentTransaction& transaction);
    void Return_Back_Successfully();
    void Return_Back_Error();

    // Credits `productIdentifier` once for `transaction`, saving before the transaction is
    // finished.
    void creditOnce(platform::PaymentTransaction& transaction, const std::string& productIdentifier);
    bool belongsToCurrentPurchase(const platform::PaymentTransaction& transaction) const;
    void observeQueue();
    void invoke(std::string action);

    std::set<std::string> ProductIdentifiers_;
    std::vector<platform::StoreProduct> Products_;
    std::optional<platform::StoreProduct> Product_;
    std::shared_ptr<platform::ProductsRequest> Request_;
    std::optional<std::string> ProductNumber_;
    std::shared_ptr<ActionTarget> Delegate_;
    std::string Selector_;
    std::string ErrorSelector_;
    int restore_count = 0;

    std::shared_ptr<const platform::Payment> payment_; // the payment of the purchase in progress
    std::weak_ptr<platform::PaymentQueue> observed_; // registered once per queue
};
