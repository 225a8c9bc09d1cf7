#include "StoreWorld.h"

#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/Window.h"
#include "store/InAppPurchaseManager.h"
#include "store/inappclasses.h"

#include <gtest/gtest.h>

using platform::Rect;
using Payments = platform::StoreStandIn::Payments;

namespace {

// A shop laid out by a file of known frames, so that the tall-phone step can be checked
// against them.
constexpr const char* kShopFile = R"({"view": {"class": "View", "frame": [0, 0, 320, 460], "subviews": [
    {"class": "ImageView", "outlet": "BackgroundImage", "frame": [0, 0, 320, 460]},
    {"class": "ImageView", "outlet": "TitleImage", "frame": [20, 10, 280, 60]},
    {"class": "Button", "outlet": "Button350Coins", "tag": 1, "action": "purchase", "frame": [20, 80, 280, 50]},
    {"class": "Button", "outlet": "Button750Coins", "tag": 2, "action": "purchase", "frame": [20, 135, 280, 50]},
    {"class": "Button", "outlet": "Button2500Coins", "tag": 3, "action": "purchase", "frame": [20, 190, 280, 50]},
    {"class": "Button", "outlet": "Button6000Coins", "tag": 4, "action": "purchase", "frame": [20, 245, 280, 50]},
    {"class": "Button", "outlet": "Button15000Coins", "tag": 5, "action": "purchase", "frame": [20, 300, 280, 50]},
    {"class": "Button", "outlet": "Button90000Coins", "tag": 6, "action": "purchase", "frame": [20, 355, 280, 50]},
    {"class": "Button", "outlet": "Button30000Coins", "hidden": true, "frame": [300, 440, 10, 10]},
    {"class": "Button", "outlet": "ButtonCancel", "action": "cancel", "frame": [110, 410, 100, 40]},
    {"class": "Button", "id": "stray0", "tag": 0, "action": "purchase", "frame": [0, 420, 40, 40]},
    {"class": "Button", "id": "stray7", "tag": 7, "action": "purchase", "frame": [280, 420, 40, 40]}
]}})";

// Replaces only the loading of the view. The fixture is passed as the owner, so the file's outlets
// and actions bind to the members and handlers inherited from inappclasses.
class FixtureShop : public inappclasses {
public:
    void loadView() override { setView(platform::buildInterface(kShopFile, *this, "shop-fixture")); }
};

struct ShopWorld : StoreWorld {
    explicit ShopWorld(StoreWorldOptions options = {}) : StoreWorld(std::move(options)) {
        shop = std::make_shared<FixtureShop>();
        navigation().pushViewController(shop, false);
        // Lets the push finish, so that a test can tap the shop's buttons as soon as the world is
        // built.
        settle();
    }
    bool shopShown() { return navigation().topViewController() == shop.get(); }
    // Shared ownership keeps the shop alive after it has left the stack, so the tests can still
    // read its spinner and compare its address.
    std::shared_ptr<FixtureShop> shop;
};

// The spinner and the blocked view are checked before settle, while the outcome is still pending.
// Blocking matters because a tap on Cancel or on another pack at this point would act on a shop
// whose purchase is still running.
TEST(Shop, APackPurchaseSpinsAndBlocksUntilItsOutcomeThenLeaves) {
    ShopWorld w;
    const int before = w.coins();
    w.world().tap("Button350Coins");

    ASSERT_TRUE(w.shop->activityView);
    EXPECT_TRUE(w.shop->activityView->isAnimating());
    EXPECT_EQ(w.shop->activityView->superview(), w.shop->view().get());
    EXPECT_EQ(w.shop->activityView->center(), w.shop->view()->center());
    EXPECT_FALSE(w.shop->view()->userInteractionEnabled());
    EXPECT_ANY_THROW(w.world().tap("ButtonCancel")); // nothing of the shop answers now

    w.settle(); // the store's sheet comes up
    w.world().tap("storeBuyButton");
    // Gives the answer time to travel back through the purchase flow and the shop time to go; the
    // checks below need both.
    w.world().wait(1000);
    EXPECT_EQ(w.alertTitles(), std::vector<std::string>{"Purchase Successful / Coins Successfully Purchased"});
    EXPECT_FALSE(w.shop->activityView->isAnimating());
    EXPECT_FALSE(w.shopShown());
    EXPECT_EQ(w.coins() - before, 350);
}

TEST(Shop, EveryOutcomeEndsInOneResultAlertAndLeavesTheShop) {
    struct Case {
        const char* name;
        bool reachable;
        const char* sheetButton; // nullptr: the purchase ends without the sheet
        std::vector<std::string> alerts;
        int coinsAdded;
    };
    // Without a network two alerts are expected in this order: first the purchase flow's own, then
    // the shop's result alert. A cancelled sheet adds only the shop's.
    const Case cases[] = {
        {"bought", true, "storeBuyButton", {"Purchase Successful / Coins Successfully Purchased"}, 750},
        {"cancelled in the sheet", true, "storeCancelButton", {"Purchase UnSuccessful / Please Try Again"}, 0},
        {"no network", false, nullptr,
         {"Network Connectivity Problem / Please Check Your Internet Connection",
          "Purchase UnSuccessful / Please Try Again"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWorldOptions options;
        options.reachable = c.reachable;
        ShopWorld w(options);
        const int before = w.coins();
        // The pack buttons have no id in the file, so this one is found by its tag.
        w.world().tap("2");
        if (!c.sheetButton) {
            // The outcome arrived inside the tap: the shop is already on its way out.
            EXPECT_FALSE(w.shopShown());
        } else {
            w.settle();
            w.world().tap(c.sheetButton);
        }
        w.world().wait(1000);
        EXPECT_EQ(w.alertTitles(), c.alerts);
        EXPECT_FALSE(w.shopShown());
        EXPECT_EQ(w.coins() - before, c.coinsAdded);
        EXPECT_TRUE(w.world().window().sheets().empty());
    }
}

// The shop's result alert speaks the player's language; the purchase flow's own stays English.
TEST(Shop, ResultAlertsAreTranslatedAndTheFlowsAreNot) {
    StoreWorldOptions options;
    // An unreachable network raises both kinds of alert within a single tap, so no settling is
    // needed to compare their languages.
    options.reachable = false;
    options.languages = {"fr"};
    ShopWorld w(options);
    w.world().tap("1");
    EXPECT_EQ(w.alertTitles(), (std::vector<std::string>{
                                   "Network Connectivity Problem / Please Check Your Internet Connection",
                                   "\u00c9chec de l'achat / Veuillez r\u00e9essayer"}));
}

// Tags 0 and 7 lie just outside the packs 1 to 6. Such a tap must be dropped before the spinner is
// made and the view is blocked, since no outcome would ever come to unblock it.
TEST(Shop, ButtonsWithoutAPackNumberDoNothing) {
    ShopWorld w;
    for (const char* stray : {"stray0", "stray7"}) {
        w.world().tap(stray);
        EXPECT_FALSE(w.shop->activityView);
        EXPECT_TRUE(w.shop->view()->userInteractionEnabled());
    }
    w.settle();
    EXPECT_EQ(w.store().productsRequests, 0);
    EXPECT_TRUE(w.shopShown());
}

TEST(Shop, CancelLeavesWithoutBuying) {
    ShopWorld w;
    w.world().tap("ButtonCancel");
    w.world().wait(1000);
    EXPECT_FALSE(w.shopShown());
    EXPECT_EQ(w.store().productsRequests, 0);
    EXPECT_TRUE(w.alertTitles().empty());
}

// Only the 568-point phone moves the controls; x and width never change.
TEST(Shop, TallPhoneStretchesTheShopAndStepsThePackButtonsDown) {
    // Both values are added to the frame from the file. Button750Coins goes from y 135, height 50
    // to y 165, height 60. Button350Coins then ends at 100 + 60 = 160, so the 5-point gap between
    // pack buttons is kept although each grows by 10. Button30000Coins is listed with zeros to
    // show that it stays put.
    struct Move { const char* id; double dy, dh; };
    const Move tall[] = {{"TitleImage", 10, 0},       {"Button350Coins", 20, 10},   {"Button750Coins", 30, 10},
                         {"Button2500Coins", 40, 10}, {"Button6000Coins", 50, 10},  {"Button15000Coins", 60, 10},
                         {"Button90000Coins", 70, 10}, {"ButtonCancel", 90, 0},     {"Button30000Coins", 0, 0}};
    // Builds the file afresh without showing the shop, so the frame returned is the file's own,
    // untouched by the tall-phone step.
    const auto fileFrame = [](const char* id) {
        FixtureShop reference;
        auto root = platform::buildInterface(kShopFile, reference, "shop-fixture");
        return root->viewWithIdentifier(id)->frame();
    };
    for (auto device : {platform::DeviceKind::Phone, platform::DeviceKind::Tall, platform::DeviceKind::Tablet}) {
        SCOPED_TRACE(static_cast<int>(device));
        const bool isTall = device == platform::DeviceKind::Tall;
        StoreWorldOptions options;
        options.device = device;
        ShopWorld w(options);
        auto root = w.shop->view();
        // On the tablet the root's height is not compared; there only the background and the
        // controls must keep the frames from the file.
        if (device != platform::DeviceKind::Tablet) {
            EXPECT_EQ(root->frame().height, isTall ? 548 : 460);
        }
        EXPECT_EQ(root->viewWithIdentifier("BackgroundImage")->frame(), (Rect{0, 0, 320, isTall ? 548.0 : 460.0}));
        for (const Move& m : tall) {
            const Rect was = fileFrame(m.id);
            const Rect is = root->viewWithIdentifier(m.id)->frame();
            EXPECT_EQ(is, (Rect{was.x, was.y + (isTall ? m.dy : 0), was.width, was.height + (isTall ? m.dh : 0)}))
                << m.id;
        }
    }
}

} // namespace

namespace {

// The shipped shop, on both of its interface files: each pack button buys the pack of its tag.
TEST(ShippedShop, EachPackButtonBuysThePackOfItsTag) {
    // Listed in pack order, so pack n is at index n - 1. The number in an outlet's name is not
    // always what is credited: Button2500Coins is pack 3, which adds 2250. The expected coins
    // therefore come from coinPacks().
    const char* outlets[] = {"Button350Coins",   "Button750Coins",   "Button2500Coins",
                             "Button6000Coins",  "Button15000Coins", "Button90000Coins"};
    for (auto device : {platform::DeviceKind::Tall, platform::DeviceKind::Tablet}) {
        for (int pack = 1; pack <= 6; ++pack) {
            SCOPED_TRACE(std::to_string(static_cast<int>(device)) + " pack " + std::to_string(pack));
            StoreWorldOptions options;
            options.device = device;
            StoreWorld w(options);
            // The store answers the payment by itself, so no sheet has to be tapped.
            w.store().payments = Payments::Purchase;
            auto shop = std::make_shared<inappclasses>();
            w.navigation().pushViewController(shop, false);
            w.settle();
            // An assertion that stops the test, because the tap below finds the button by its tag;
            // with a wrong tag it would press another button or none.
            ASSERT_EQ(shop->view()->viewWithIdentifier(outlets[pack - 1])->tag(), pack);
            const int before = w.coins();
            w.world().tap(std::to_string(pack));
            w.world().wait(1000);
            EXPECT_EQ(w.store().paymentsAdded, std::vector<std::string>{packIdentifier(pack)});
            EXPECT_EQ(w.coins() - before, coinPacks()[pack - 1].coins);
            EXPECT_NE(w.navigation().topViewController(), shop.get());
        }
    }
}

} // namespace
