#pragma once
#include "Store.h"
#include "platform/ui/Controls.h"

#include <functional>
#include <memory>

namespace platform {

// The store's own confirmation sheet over the whole window: the product, its price and the
// buttons "Cancel" (storeCancelButton) and "Buy" (storeBuyButton). The first tap answers,
// takes the sheet out of the key window and makes both buttons inert.
class StoreSheet : public View {
public:
    using Answer = std::function<void(bool bought)>;

    static std::shared_ptr<StoreSheet> make(const StoreProduct& product, Size window, Answer answer);
    const char* className() const override { return "StoreSheet"; }

    explicit StoreSheet(Rect frame) : View(frame) {}

private:
    void answered(bool bought);

    Answer answer_;
};

} // namespace platform
