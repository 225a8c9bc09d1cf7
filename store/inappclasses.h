#pragma once
#include "platform/ui/ViewController.h"
#include "store/ActionTarget.h"

#include <memory>
#include <string>

// The coin shop: six pack buttons (tags 1 to 6, the pack numbers) and a cancel button. A pack
// button starts one purchase, shows a spinner and blocks the screen until the purchase ends;
// the shop then shows the outcome in an alert and pops itself. Push a new one per visit.
class inappclasses : public platform::ViewController, public ActionTarget {
public:
    explicit inappclasses(std::string nibName = "inappclasses");
    const char* className() const override { return "inappclasses"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation o) override;
    void viewDidUnload() override;

    void purchase(platform::View* sender);
    void cancel(platform::View* sender);
    // The completion actions handed to the purchase flow.
    void reloadCoins();
    void Purchase_Failed();

    void Setup_Screen_For_IPhone5();

    std::weak_ptr<platform::ImageView> BackgroundImage;
    std::weak_ptr<platform::ImageView> TitleImage;
    std::weak_ptr<platform::Button> Button350Coins;
    std::weak_ptr<platform::Button> Button750Coins;
    std::weak_ptr<platform::Button> Button2500Coins;
    std::weak_ptr<platform::Button> Button6000Coins;
    std::weak_ptr<platform::Button> Button15000Coins;
    std::weak_ptr<platform::Button> Button30000Coins;
    std::weak_ptr<platform::Button> ButtonCancel;
    std::weak_ptr<platform::Button> Button90000Coins;
    std::shared_ptr<platform::ActivityIndicator> activityView;

private:
    void showOutcome(const std::string& title, const std::string& message);
};
