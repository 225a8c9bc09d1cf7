// A stand-in for the puzzle screen while its coin buttons are not wired: one screen with a coin
// label that refreshes each time it is shown, and a button (openShop) that pushes a new coin
// shop, on the real host and SDL backend.
#include "platform/host/Host.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Window.h"
#include "progress/DataManager.h"
#include "store/inappclasses.h"

namespace {

using namespace platform;

class CoinScreen : public ViewController {
public:
    const char* className() const override { return "CoinScreen"; }

    void loadView() override {
        auto root = std::make_shared<View>(Screen::mainBounds());
        root->setBackgroundColor(Color::fromHex("#1d3557"));
        coins_ = std::make_shared<Label>();
        coins_->setIdentifier("coinsLabel");
        coins_->setFrame({20, 60, 200, 30});
        coins_->setBackgroundColor(Color::clear());
        coins_->setTextColor(Color::white());
        auto open = std::make_shared<Button>();
        open->setIdentifier("openShop");
        open->setFrame({20, 120, 160, 44});
        open->setTitle("Coins");
        open->setBackgroundColor(Color::fromHex("#e9c46a"));
        open->addTouchUpInside(target(&CoinScreen::openShop));
        root->addSubview(coins_);
        root->addSubview(open);
        setView(root);
    }

    void viewWillAppear(bool) override {
        if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
        coins_->setText(std::to_string(DataManager::DataManagerSharedInstance().coins()));
    }

    void openShop() {
        if (auto* nav = navigationController()) nav->pushViewController(std::make_shared<inappclasses>(), true);
    }

private:
    std::shared_ptr<Label> coins_;
};

class ShopHostDelegate : public ApplicationDelegate {
public:
    bool application_didFinishLaunchingWithOptions(Application&, const nlohmann::json&) override {
        window_ = std::make_shared<Window>(Screen::mainBounds());
        window_->setRootViewController(std::make_shared<NavigationController>(std::make_shared<CoinScreen>()));
        window_->makeKeyAndVisible();
        return true;
    }

private:
    std::shared_ptr<Window> window_;
};

} // namespace

int main(int argc, char** argv) {
    return runApplication(argc, argv, [] { return std::make_shared<ShopHostDelegate>(); }, makeSdlBackend);
}
