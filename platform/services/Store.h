#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

// The in-app store stand-in: product records, payments and their transactions. Requests are
// answered on a later turn of the main run loop; a payment shows the store's confirmation sheet
// in the key window and delivers the transaction's states to every registered observer.
// Transactions in a final state are kept under the data directory until they are finished.

struct StoreProduct {
    std::string productIdentifier;
    std::string localizedTitle;
    std::string price; // as the store shows it, "$0.99"
};

struct StoreError {
    int code = 0;
    std::string localizedDescription;
};

// The store's error code for a payment that the player cancelled.
inline constexpr int kPaymentCancelledCode = 2;

struct ProductsResponse {
    std::vector<StoreProduct> products;
    std::vector<std::string> invalidProductIdentifiers;
};

class ProductsRequest;

class ProductsRequestDelegate {
public:
    virtual ~ProductsRequestDelegate() = default;
    virtual void productsRequest_didReceiveResponse(ProductsRequest& request, const ProductsResponse& response) = 0;
    virtual void request_didFailWithError(ProductsRequest& request, const StoreError& error) = 0;
};

// A request for the product records of a set of identifiers. Once started it keeps itself and
// its delegate alive until the answer has been delivered.
class ProductsRequest : public std::enable_shared_from_this<ProductsRequest> {
public:
    explicit ProductsRequest(std::set<std::string> productIdentifiers);

    const std::set<std::string>& productIdentifiers() const { return identifiers_; }
    void setDelegate(std::shared_ptr<ProductsRequestDelegate> delegate) { delegate_ = std::move(delegate); }
    ProductsRequestDelegate* delegate() const { return delegate_.get(); }
    void start();
    // Drops a pending answer.
    void cancel();

private:
    void answer();

    std::set<std::string> identifiers_;
    std::shared_ptr<ProductsRequestDelegate> delegate_;
    bool pending_ = false;
};

// What a transaction is paying for; compared by identity to tell one payment from another.
struct Payment {
    std::string productIdentifier;
    int quantity = 1;

    static std::shared_ptr<const Payment> paymentWithProduct(const StoreProduct& product);
};

enum class TransactionState : int { Purchasing = 0, Purchased = 1, Failed = 2, Restored = 3 };

class PaymentTransaction {
public:
    PaymentTransaction(std::string identifier, std::shared_ptr<const Payment> payment, TransactionState state,
                       std::optional<StoreError> error = std::nullopt,
                       std::shared_ptr<PaymentTransaction> original = nullptr);

    const std::string& transactionIdentifier() const { return identifier_; }
    TransactionState transactionState() const { return state_; }
    const std::shared_ptr<const Payment>& payment() const { return payment_; }
    // The error of a failed transaction.
    const std::optional<StoreError>& error() const { return error_; }
    // The purchase that a restored transaction brings back.
    const std::shared_ptr<PaymentTransaction>& originalTransaction() const { return original_; }

private:
    friend class PaymentQueue;
    std::string identifier_;
    std::shared_ptr<const Payment> payment_;
    TransactionState state_;
    std::optional<StoreError> error_;
    std::shared_ptr<PaymentTransaction> original_;
};

using TransactionList = std::vector<std::shared_ptr<PaymentTransaction>>;

class PaymentQueue;

class PaymentTransactionObserver {
public:
    virtual ~PaymentTransactionObserver() = default;
    virtual void paymentQueue_updatedTransactions(PaymentQueue& queue, const TransactionList& transactions) = 0;
};

class PaymentQueue : public std::enable_shared_from_this<PaymentQueue> {
public:
    // The queue of the current data directory, made on first use; it loads the transactions
    // that an earlier run left unfinished.
    static PaymentQueue& defaultQueue();
    // Forgets the queue and the stand-in's answers (tests that build a fresh world).
    static void resetDefaultQueue();

    // A newly registered observer is sent, on a later turn, every unfinished transaction in a
    // final state (those left by an earlier run included). Observers are held weakly.
    void addTransactionObserver(const std::shared_ptr<PaymentTransactionObserver>& observer);
    void removeTransactionObserver(const PaymentTransactionObserver& observer);
    std::size_t observerCount() const;

    void addPayment(std::shared_ptr<const Payment> payment);
    // Removes a transaction in a final state from the queue and from the data directory.
    void finishTransaction(PaymentTransaction& transaction);
    // Brings back the purchases the stand-in was told are restorable, as restored transactions.
    void restoreCompletedTransactions();
    // The unfinished transactions, oldest first.
    const TransactionList& transactions() const { return transactions_; }

    explicit PaymentQueue(std::filesystem::path journal);

private:
    void answerPayment(const std::shared_ptr<PaymentTransaction>& transaction);
    void complete(const std::shared_ptr<PaymentTransaction>& transaction, TransactionState state,
                  std::optional<StoreError> error);
    void deliver(TransactionList transactions, std::vector<std::weak_ptr<PaymentTransactionObserver>> to);
    void save() const;
    std::string makeIdentifier();

    std::filesystem::path journal_;
    TransactionList transactions_;
    std::vector<std::weak_ptr<PaymentTransactionObserver>> observers_;
};

} // namespace platform
