/*
 * Carries a product request from start to answer and builds payments and transactions. The answer
 * is composed when the posted task runs, so it follows the StoreStandIn settings of that moment
 * and not those at start. The pending flag links the steps: it blocks a second start while one is
 * waiting and tells the task whether an answer is still wanted.
 */
#include "Store.h"

#include "StoreStandIn.h"

#include "platform/foundation/RunLoop.h"

namespace platform {

ProductsRequest::ProductsRequest(std::set<std::string> productIdentifiers)
    : identifiers_(std::move(productIdentifiers)) {}

void ProductsRequest::start() {
    if (pending_) return;
    pending_ = true;
    ++StoreStandIn::shared().productsRequests;
    // The task owns the request, so the caller may let go of it. The request must already be held
    // by a shared_ptr, or shared_from_this throws.
    RunLoop::main().post([self = shared_from_this()] { self->answer(); });
}

void ProductsRequest::cancel() {
    pending_ = false;
    delegate_.reset();
}

void ProductsRequest::answer() {
    // Cancelling does not take the posted task out of the run loop; the task still arrives and
    // ends here.
    if (!pending_) return;
    pending_ = false;
    // The answer is the request's last act: it lets go of its delegate once delivered.
    auto delegate = std::move(delegate_);
    delegate_.reset();
    const StoreStandIn& store = StoreStandIn::shared();
    if (store.products == StoreStandIn::Products::Error) {
        if (delegate) delegate->request_didFailWithError(*this, store.requestError);
        return;
    }
    ProductsResponse response;
    for (const std::string& id : identifiers_) {
        auto product = StoreStandIn::catalogueProduct(id);
        // With Some and only "x" offered, a request for "x" and "y" reports "y" as invalid. An
        // offered identifier that has no catalogue product is invalid too.
        const bool offered = store.products == StoreStandIn::Products::All ||
                             (store.products == StoreStandIn::Products::Some && store.offered.count(id));
        if (product && offered)
            response.products.push_back(*product);
        else
            response.invalidProductIdentifiers.push_back(id);
    }
    if (delegate) delegate->productsRequest_didReceiveResponse(*this, response);
}

std::shared_ptr<const Payment> Payment::paymentWithProduct(const StoreProduct& product) {
    auto payment = std::make_shared<Payment>();
    payment->productIdentifier = product.productIdentifier;
    return payment;
}

PaymentTransaction::PaymentTransaction(std::string identifier, std::shared_ptr<const Payment> payment,
                                       TransactionState state, std::optional<StoreError> error,
                                       std::shared_ptr<PaymentTransaction> original)
    : identifier_(std::move(identifier)), payment_(std::move(payment)), state_(state), error_(std::move(error)),
      original_(std::move(original)) {}

} // namespace platform
