#pragma once
#include "Store.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// How the in-app store stand-in answers, and what it was asked. The defaults are those of a
// player at the desktop: every product of the catalogue, and a payment that asks the player
// in the store's confirmation sheet. Tests change the answers.
struct StoreStandIn {
    enum class Products { All, Some, None, Error };
    enum class Payments { AskPlayer, Purchase, Fail, Cancel, LeavePurchasing };

    Products products = Products::All;
    std::set<std::string> offered;                 // Products::Some: the identifiers answered
    StoreError requestError{-1, "The store could not be reached."};
    Payments payments = Payments::AskPlayer;
    StoreError paymentError{0, "The payment could not be completed."}; // Payments::Fail
    std::vector<std::string> restorable;           // products that a restore brings back
    // Runs as a transaction is about to be finished (tests take the disk's state here to
    // stand for a crash at that instant).
    std::function<void(const PaymentTransaction&)> beforeFinish;

    // What the stand-in was asked, in order.
    int productsRequests = 0;
    std::vector<std::string> paymentsAdded;        // product identifiers
    std::vector<std::string> finished;             // product identifiers of finished transactions

    static StoreStandIn& shared();
    static void reset();

    // The catalogue: the "storeProducts" setting, identifier to {"title", "price"}.
    static std::vector<StoreProduct> catalogue();
    static std::optional<StoreProduct> catalogueProduct(const std::string& identifier);
};

} // namespace platform
