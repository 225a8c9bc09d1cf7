/*
 * Sets up a test world in which the shop can run: the constructor clears the store's process-wide
 * state, merges a test catalogue with the caller's settings, builds a TestWorld from them and
 * launches ShopHost in it. The host provides the key window that alertTitles later reads. Coins
 * and events come from shared singletons, so they describe this world only while it is the current
 * one.
 */
#include "StoreWorld.h"

#include "platform/services/Analytics.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Window.h"
#include "progress/DataManager.h"
#include "store/InAppPurchaseManager.h"

namespace {

void resetStore() {
    InAppPurchaseManager::resetSharedInstanceForTesting();
    platform::PaymentQueue::resetDefaultQueue();
    platform::Reachability::setOverride(std::nullopt);
    platform::Analytics::setShared(nullptr);
}

} // namespace

nlohmann::json testCatalogue() {
    nlohmann::json products = nlohmann::json::object();
    for (const CoinPack& pack : coinPacks())
        products[pack.productIdentifier] = {{"title", std::to_string(pack.coins) + " Test Coins"},
                                            {"price", "$" + std::to_string(pack.number) + ".99"}};
    return {{"storeProducts", products}};
}

bool ShopHost::application_didFinishLaunchingWithOptions(platform::Application&, const nlohmann::json&) {
    window = std::make_shared<platform::Window>(platform::Screen::mainBounds());
    navigation = std::make_shared<platform::NavigationController>(std::make_shared<platform::ViewController>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    return true;
}

StoreWorld::StoreWorld(StoreWorldOptions options) {
    // The hook list outlives each world, so the static registers the reset once per process;
    // registering per instance would make it run several times at every later teardown.
    static const bool hooked = [] {
        testsupport::TestWorld::addResetHook(resetStore);
        return true;
    }();
    (void)hooked;
    resetStore();
    testsupport::WorldOptions world;
    world.device = options.device;
    world.languages = options.languages;
    world.dataDir = options.dataDir;
    world.settings = testCatalogue();
    // The caller's settings win by top-level key: a "storeProducts" entry replaces the whole test
    // catalogue and is not merged into it.
    for (const auto& [key, value] : options.settings.items()) world.settings[key] = value;
    world_ = std::make_unique<testsupport::TestWorld>(world);
    platform::Reachability::setOverride(options.reachable);
    host_ = std::make_shared<ShopHost>();
    world_->launch(host_);
}

int StoreWorld::coins() const { return DataManager::DataManagerSharedInstance().coins(); }

std::vector<std::string> StoreWorld::alertTitles() {
    std::vector<std::string> titles;
    for (const auto& alert : world_->window().alerts()) titles.push_back(alert->title() + " / " + alert->message());
    return titles;
}

std::vector<std::string> StoreWorld::events() const { return platform::Analytics::shared().loggedEvents(); }

std::vector<std::string> StoreWorld::flowLogLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : world_->logLines())
        if (line.rfind("Failed to connect with error:", 0) == 0 || line.rfind("Transaction error:", 0) == 0 ||
            line == "No responce")
            lines.push_back(line);
    return lines;
}

// Pack numbers start at 1, so packIdentifier(1) reads index 0. The caller must keep the number
// between 1 and the pack count.
std::string packIdentifier(int number) { return coinPacks()[number - 1].productIdentifier; }
