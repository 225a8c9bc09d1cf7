#include "StoreStandIn.h"

#include "platform/foundation/Settings.h"

namespace platform {

StoreStandIn& StoreStandIn::shared() {
    static StoreStandIn store;
    return store;
}

void StoreStandIn::reset() { shared() = StoreStandIn{}; }

std::vector<StoreProduct> StoreStandIn::catalogue() {
    std::vector<StoreProduct> out;
    const nlohmann::json& products = Settings::shared().value("storeProducts");
    if (!products.is_object()) return out;
    for (const auto& [id, record] : products.items()) {
        if (!record.is_object()) continue;
        // A record without a title shows its identifier instead; one without a price gets an empty
        // price.
        out.push_back({id, record.value("title", id), record.value("price", std::string())});
    }
    return out;
}

std::optional<StoreProduct> StoreStandIn::catalogueProduct(const std::string& identifier) {
    for (auto& product : catalogue())
        if (product.productIdentifier == identifier) return product;
    return std::nullopt;
}

} // namespace platform
