#pragma once
#include "platform/services/StoreStandIn.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "store/ActionTarget.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

// A target that notes which of its two actions ran ("done", "failed").
class RecordingTarget : public ActionTarget {
public:
    RecordingTarget() {
        registerAction("done", [this] { invoked.push_back("done"); });
        registerAction("failed", [this] { invoked.push_back("failed"); });
    }
    std::vector<std::string> invoked;
};

// The application as far as the shop needs it: a window whose root is a navigation controller
// over a plain screen.
class ShopHost : public platform::ApplicationDelegate {
public:
    bool application_didFinishLaunchingWithOptions(platform::Application&, const nlohmann::json&) override;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::NavigationController> navigation;
};

struct StoreWorldOptions {
    platform::DeviceKind device = platform::DeviceKind::Tall;
    bool reachable = true;
    std::vector<std::string> languages = {"en"};
    std::filesystem::path dataDir; // empty: a fresh folder
    nlohmann::json settings = nlohmann::json::object();
};

// One fresh world with the shop's host launched, the network reachable (unless told
// otherwise) and the store stand-in at its defaults.
class StoreWorld {
public:
    explicit StoreWorld(StoreWorldOptions options = {});

    testsupport::TestWorld& world() { return *world_; }
    platform::StoreStandIn& store() { return platform::StoreStandIn::shared(); }
    platform::NavigationController& navigation() { return *host_->navigation; }
    int coins() const;
    std::vector<std::string> alertTitles();
    std::vector<std::string> events() const;
    // Log lines from the purchase flow (the three texts it writes).
    std::vector<std::string> flowLogLines() const;
    void settle() { world_->wait(100); }

private:
    std::unique_ptr<testsupport::TestWorld> world_;
    std::shared_ptr<ShopHost> host_;
};

// A catalogue of the six packs, "<coins> Test Coins" at "$<pack>.99", in every world's settings.
nlohmann::json testCatalogue();

// The identifier of a coin pack.
std::string packIdentifier(int number);
