/*
 * Runs the coin shop screen, turning a tapped pack button into one purchase whose outcome comes
 * back by action name. The constructor ties the interface file's names to outlets and handlers and
 * registers the two completion actions. A purchase shows the spinner, blocks the view and hands
 * the shop to InAppPurchaseManager as the target; whichever action comes back unblocks the view,
 * shows an alert and leaves the shop.
 */
#include "store/inappclasses.h"

#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "store/InAppPurchaseManager.h"

using platform::Rect;

inappclasses::inappclasses(std::string nibName) : platform::ViewController(std::move(nibName)) {
    weakOutlet("BackgroundImage", BackgroundImage);
    weakOutlet("TitleImage", TitleImage);
    weakOutlet("Button350Coins", Button350Coins);
    weakOutlet("Button750Coins", Button750Coins);
    weakOutlet("Button2500Coins", Button2500Coins);
    weakOutlet("Button6000Coins", Button6000Coins);
    weakOutlet("Button15000Coins", Button15000Coins);
    weakOutlet("Button30000Coins", Button30000Coins);
    weakOutlet("ButtonCancel", ButtonCancel);
    weakOutlet("Button90000Coins", Button90000Coins);
    // The interface file may name an action with or without the selector's colon.
    for (const char* suffix : {"", ":"}) {
        action(std::string("purchase") + suffix, [this](platform::View* sender) { purchase(sender); });
        action(std::string("cancel") + suffix, [this](platform::View* sender) { cancel(sender); });
    }
    // These names must equal the strings that purchase() hands over; for an unknown name the
    // manager only logs, and the view would stay blocked.
    registerAction("reloadCoins", [this] { reloadCoins(); });
    registerAction("Purchase_Failed", [this] { Purchase_Failed(); });
}

void inappclasses::viewDidLoad() { Setup_Screen_For_IPhone5(); }

void inappclasses::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

bool inappclasses::shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation o) {
    return o == platform::InterfaceOrientation::Portrait || o == platform::InterfaceOrientation::PortraitUpsideDown;
}

void inappclasses::viewDidUnload() {
    BackgroundImage.reset();
    TitleImage.reset();
    Button350Coins.reset();
    Button750Coins.reset();
    Button2500Coins.reset();
    Button6000Coins.reset();
    Button15000Coins.reset();
    Button30000Coins.reset();
    ButtonCancel.reset();
    Button90000Coins.reset();
}

void inappclasses::purchase(platform::View* sender) {
    // A missing sender counts as tag 0 and is ignored. Tag 4 is passed on as pack 4, the 5000-coin
    // product, whatever the button's member is called.
    const int tag = sender ? sender->tag() : 0;
    if (tag < 1 || tag > 6) return;
    // The purchase can end inside the call below, popping the shop and dropping the flow's hold
    // on it; this keeps the shop alive until the tap is done.
    auto self = std::static_pointer_cast<inappclasses>(shared_from_this());
    auto root = view();
    activityView = std::make_shared<platform::ActivityIndicator>();
    activityView->setCenter(root->center());
    activityView->startAnimating();
    root->addSubview(activityView);
    // Blocked before the hand-off, so that an outcome reported at once leaves the view usable.
    root->setUserInteractionEnabled(false);
    // Offline, the manager runs Purchase_Failed before this call returns, so the spinner must
    // already exist for showOutcome to stop it.
    InAppPurchaseManager::InAppPurchaseManagerSharedInstance()
        .PurchaseProductWithNumber_Delegate_WithSelector_WithErrorSelector(tag, self, "reloadCoins", "Purchase_Failed");
}

void inappclasses::cancel(platform::View*) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// The coins are credited before this runs; it only reports the result.
void inappclasses::reloadCoins() { showOutcome("Purchase Successful", "Coins Successfully Purchased"); }

void inappclasses::Purchase_Failed() { showOutcome("Purchase UnSuccessful", "Please Try Again"); }

// Some failures, such as being offline, have already raised an alert in the manager, so this one
// can be the second.
void inappclasses::showOutcome(const std::string& title, const std::string& message) {
    view()->setUserInteractionEnabled(true);
    std::make_shared<platform::AlertView>(platform::localizedString(title), platform::localizedString(message),
                                          nullptr, platform::localizedString("OK"))
        ->show();
    if (activityView) activityView->stopAnimating();
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// The shifts are added to the present frames, so a second call on the same view would move the
// controls twice.
void inappclasses::Setup_Screen_For_IPhone5() {
    if (!platform::isPhone() || platform::Screen::mainBounds().height != 568) return;
    auto move = [](auto& outlet, double dy, double dh) {
        if (auto v = outlet.lock()) {
            Rect f = v->frame();
            v->setFrame({f.x, f.y + dy, f.width, f.height + dh});
        }
    };
    auto root = view();
    Rect f = root->frame();
    root->setFrame({f.x, 0, f.width, 548});
    if (auto background = BackgroundImage.lock()) {
        Rect b = background->frame();
        background->setFrame({b.x, 0, b.width, 548});
    }
    move(TitleImage, 10, 0);
    // Each pack button moved here grows by 10 and the next moves 10 further, which keeps the gaps
    // of a stacked column: the first ends 20 + 10 = 30 lower, and the second starts 30 lower.
    move(Button350Coins, 20, 10);
    move(Button750Coins, 30, 10);
    move(Button2500Coins, 40, 10);
    move(Button6000Coins, 50, 10);
    move(Button15000Coins, 60, 10);
    move(Button90000Coins, 70, 10);
    move(ButtonCancel, 90, 0);
}
