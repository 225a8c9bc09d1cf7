/*
 * Builds and drives a small app around the puzzle screen for the tests. The constructor installs
 * the fixtures, the listed random numbers and the analytics, writes the preferences and launches
 * last, so the first puzzle screen already finds them. The delegate opens that screen over a bare
 * home screen. The remaining methods look up the top screen, its keys and its slots anew on each
 * call, and the destructor takes the shared objects down again.
 */
#include "PuzzleWorld.h"

#include "FakeRandom.h"

#include "puzzle/PuzzleLayout.h"
#include "puzzle/SupportedLanguages.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Random.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"
#include "progress/DataManager.h"

#include <numeric>
#include <stdexcept>

namespace {

// Root of the stack. If firstscreen_qmo is set when it is about to appear, it opens a new puzzle
// at once; otherwise it stays in view. The constructor of PuzzleWorld leaves the flag alone, so at
// launch the puzzle comes from the delegate's push.
class HomeStandIn : public platform::ViewController {
public:
    void viewWillAppear(bool) override {
        if (!platform::Preferences::standard().boolForKey("firstscreen_qmo")) return;
        navigationController()->pushViewController(std::make_shared<mainscreen_qmo>(), true);
    }
};

class Delegate : public platform::ApplicationDelegate {
public:
    bool application_didFinishLaunchingWithOptions(platform::Application&, const nlohmann::json&) override {
        window = std::make_shared<platform::Window>(platform::Screen::mainBounds());
        auto nav = std::make_shared<platform::NavigationController>(std::make_shared<HomeStandIn>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        nav->pushViewController(std::make_shared<mainscreen_qmo>(), false);
        return true;
    }
    std::shared_ptr<platform::Window> window;
};

} // namespace

PuzzleWorldOptions words(std::vector<std::string> english, platform::DeviceKind device) {
    PuzzleWorldOptions o;
    o.device = device;
    o.english = std::move(english);
    // Forty predictable numbers, 0 to 39 in order, unless a test lists its own.
    o.systemRandom.resize(40);
    std::iota(o.systemRandom.begin(), o.systemRandom.end(), 0u);
    return o;
}

PuzzleWorld::PuzzleWorld(PuzzleWorldOptions o) {
    // No network: the rating prompt never asks, so the alerts seen are the game's own.
    world_ = std::make_unique<testsupport::TestWorld>(
        testsupport::WorldOptions{o.device, {o.language}, {{"reachability", "unreachable"}}, {}});
    platform::Bundle::setMain(std::make_shared<platform::Bundle>(PUZZLE_FIXTURES));
    DataManager::resetSharedInstanceForTesting();
    platform::RandomSource::setSystem(std::make_shared<ListedRandom>(o.systemRandom));
    platform::Analytics::setShared(std::make_shared<platform::Analytics>());

    auto& p = prefs();
    p.setBool("firstRun_qmo", true);
    p.setBool("firstRun_qmt", true);
    p.setInteger("gamelevel_qmo", o.level);
    p.setInteger("totalcoins", o.coins);
    // A negative remaining means the length of the English list. Zero is a real count, which lets
    // a test claim that no puzzle is left while the list still has words.
    p.setInteger("totalquestions_qmo", o.remaining < 0 ? static_cast<int>(o.english.size()) : o.remaining);
    p.setStringArray("allquestionsarray_qmt", o.english);
    const auto& device = supportedLanguageFor(o.language);
    for (const auto& language : supportedLanguages()) {
        // Compares addresses, so both functions have to hand out the same objects. With "fr" and a
        // device list, the French list alone gets those words and the others get the English ones.
        const bool own = &language == &device && !o.deviceList.empty();
        p.setStringArray(language.listKey, own ? o.deviceList : o.english);
    }
    world_->launch(std::make_shared<Delegate>());
}

PuzzleWorld::~PuzzleWorld() {
    // Running animations hold their screens until they end: let them end before the world goes.
    world_->wait(10'000);
    // The app goes before the shared objects are reset, so none of its screens is left to use
    // them.
    world_.reset();
    DataManager::resetSharedInstanceForTesting();
    platform::RandomSource::setSystem(nullptr);
    platform::Analytics::setShared(nullptr);
}

// The reference stays valid after the local pointer is gone because the window keeps its root
// controller.
platform::NavigationController& PuzzleWorld::nav() {
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(world_->window().rootViewController());
    if (!nav) throw std::runtime_error("no navigation controller");
    return *nav;
}

// Null whenever another kind of screen is on top, which is how tests tell the puzzle from level
// complete.
mainscreen_qmo* PuzzleWorld::puzzle() { return dynamic_cast<mainscreen_qmo*>(nav().topViewController()); }
questions* PuzzleWorld::levelComplete() { return dynamic_cast<questions*>(nav().topViewController()); }

std::vector<std::shared_ptr<platform::Button>> PuzzleWorld::keys() {
    std::vector<std::shared_ptr<platform::Button>> found;
    auto* screen = puzzle();
    if (!screen) return found;
    // Going by key number gives a fixed order however the subviews are stacked. Keys already
    // placed in a slot keep their tag and are included.
    for (int k = 0; k < 15; ++k)
        for (const auto& v : screen->view()->subviews())
            if (v->tag() == keyTag(k))
                if (auto key = std::dynamic_pointer_cast<platform::Button>(v)) found.push_back(key);
    return found;
}

void PuzzleWorld::type(const std::string& word) {
    for (char c : word) {
        bool tapped = false;
        for (const auto& key : keys()) {
            const double y = key->frame().y;
            // Skips keys already in a slot, so the second l of "level" finds the other l key.
            // Asking about Phone also covers the tall phone, whose rows it recognises.
            const bool onKeyboard = keyPlace(PuzzleLayout::Phone, y) == KeyPlace::Keyboard ||
                                    keyPlace(PuzzleLayout::Tablet, y) == KeyPlace::Keyboard;
            if (key->title() != std::string(1, c) || !onKeyboard) continue;
            world_->tap(std::to_string(key->tag()));
            tapped = true;
            break;
        }
        if (!tapped) throw std::runtime_error(std::string("no key ") + c + " on the keyboard");
    }
}

std::shared_ptr<platform::View> PuzzleWorld::slot(int i) {
    for (const auto& v : puzzle()->view()->subviews())
        if (v->tag() == 5 + i && dynamic_cast<platform::Button*>(v.get())) return v;
    return nullptr;
}

std::vector<std::string> PuzzleWorld::keyTitles() {
    std::vector<std::string> titles;
    for (const auto& key : keys()) titles.push_back(key->title());
    return titles;
}

// The first entry joins title and message with a slash, and the button titles follow in order.
// Without an alert the list is empty.
std::vector<std::string> PuzzleWorld::alertText() {
    auto* alert = world_->frontAlert();
    if (!alert) return {};
    std::vector<std::string> text{alert->title() + " / " + alert->message()};
    for (const auto& button : alert->buttonTitles()) text.push_back(button);
    return text;
}
