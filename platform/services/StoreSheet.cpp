/*
 * Builds the sheet that asks the player to confirm a purchase, and reports the choice at most
 * once. A dimmed view covers the window and carries a centred panel with the texts and two
 * buttons. Both buttons lead to the same method, which closes the sheet before it passes the
 * choice to the callback given at creation.
 */
#include "StoreSheet.h"
#include "SheetLayout.h"

#include "platform/foundation/LocalizedStrings.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

// The sheet's card: a rounded light panel.
class SheetPanel : public View {
public:
    // The view's own background stays clear so that the corners outside the rounded shape show the
    // dimmed sheet behind.
    explicit SheetPanel(Rect frame) : View(frame) { setBackgroundColor(Color::clear()); }
    void drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const override {
        canvas.fillRoundedRect(bounds(), 12, toWindow, Color{0.96f, 0.96f, 0.97f, 1}, alpha);
    }
};

std::shared_ptr<Label> makeLabel(Rect frame, std::string text, Font font, Color color, int lines) {
    auto label = makeSheetLabel(frame, std::move(text), font, color, TextAlignment::Center);
    label->setNumberOfLines(lines);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(10);
    return label;
}

std::shared_ptr<Button> makeButton(Rect frame, const std::string& title, const std::string& id, bool bold) {
    auto button = std::make_shared<Button>();
    button->setFrame(frame);
    button->setIdentifier(id);
    button->setTitle(title);
    button->setTitleColor(Color{0.0f, 0.45f, 0.95f, 1});
    button->setTitleFont(Font{17, bold});
    button->setBackgroundColor(Color{0.92f, 0.92f, 0.94f, 1});
    return button;
}

} // namespace

namespace {
// Puts the pack's title and price into a translated sentence ("%1", "%2").
std::string fillIn(std::string text, const std::string& first, const std::string& second) {
    // Marks are found by name, so a translation may put the price before the title. Only the first
    // occurrence of each is replaced, and a missing mark is passed over.
    for (const auto& [mark, value] : {std::pair<std::string, const std::string&>{"%1", first}, {"%2", second}}) {
        if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}
} // namespace

std::shared_ptr<StoreSheet> StoreSheet::make(const StoreProduct& product, Size window, Answer answer) {
    auto sheet = std::make_shared<StoreSheet>(Rect{0, 0, window.width, window.height});
    sheet->answer_ = std::move(answer);
    sheet->setIdentifier("storeSheet");
    sheet->setBackgroundColor(Color{0, 0, 0, 0.5f});

    const double width = 280, height = 196;
    // In a window of 320 by 480 the panel's corner lands at (20, 142).
    auto panel = std::make_shared<SheetPanel>(
        Rect{(window.width - width) / 2, (window.height - height) / 2, width, height});
    const Color ink{0.1f, 0.1f, 0.12f, 1}, grey{0.42f, 0.42f, 0.46f, 1};
    panel->addSubview(makeLabel({16, 16, width - 32, 24}, localizedString("Confirm Purchase"), Font{17, true}, ink, 1));
    panel->addSubview(makeLabel({16, 46, width - 32, 44},
                                fillIn(localizedString("Do you want to buy one \u201c%1\u201d for %2?"), product.localizedTitle,
                                       product.price),
                                Font{15, false}, ink, 2));
    auto price = makeLabel({16, 94, width - 32, 22}, product.price, Font{17, true}, ink, 1);
    price->setIdentifier("storePrice");
    panel->addSubview(price);
    panel->addSubview(makeLabel({16, 118, width - 32, 18}, localizedString("Test store: nothing is charged."),
                                Font{12, false}, grey, 1));

    // The sheet owns the buttons through the panel, so handlers that held it strongly would form a
    // cycle and keep it alive for good.
    std::weak_ptr<StoreSheet> weak = sheet;
    // Margins of 12 on both sides and a gap of 8 leave (280 - 24 - 8) / 2 = 124 for each button:
    // Cancel spans 12 to 136 and Buy 144 to 268.
    const double buttonY = height - 50, half = (width - 24 - 8) / 2;
    auto cancel = makeButton({12, buttonY, half, 40}, localizedString("Cancel"), "storeCancelButton", false);
    cancel->addTouchUpInside([weak](Button&) { if (auto s = weak.lock()) s->answered(false); });
    auto buy = makeButton({12 + half + 8, buttonY, half, 40}, localizedString("Buy"), "storeBuyButton", true);
    buy->addTouchUpInside([weak](Button&) { if (auto s = weak.lock()) s->answered(true); });
    panel->addSubview(cancel);
    panel->addSubview(buy);
    sheet->addSubview(panel);
    return sheet;
}

void StoreSheet::answered(bool bought) {
    // A second tap finds the callback already taken and stops here.
    if (!answer_) return;
    // Dismissing may drop the last other owner of the sheet, so this pointer keeps it alive until
    // the method returns.
    auto self = std::static_pointer_cast<StoreSheet>(shared_from_this());
    Answer answer = std::move(answer_);
    // Cleared explicitly, because the check above needs it empty and a move alone need not leave
    // it so.
    answer_ = nullptr;
    setUserInteractionEnabled(false);
    if (Window* window = Window::key()) window->dismissSheet(*this);
    // The callback runs last, from a local copy, when the sheet has already been dismissed. It
    // runs even if there is no key window, so the payment still gets its answer.
    answer(bought);
}

} // namespace platform
