/*
 * Runs the home screen: a bar with coins and level, and the way on to the puzzle screen. The
 * constructor ties the names in the interface file to fields and methods, viewDidLoad fits the
 * layout and builds the bar, and viewWillAppear refreshes what may have changed since. The
 * firstscreen_qmo preference steers both later steps: set at load it leaves the bar out, and set
 * at appearance it pushes the puzzle at once. The label fields can therefore be null when they are
 * filled.
 */
#include "home/ViewController.h"

#include "progress/DataManager.h"
#include "puzzle/mainscreen_qmo.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"

using platform::Rect;

namespace {

enum class DeviceClass { Phone, Tablet, Neither };

DeviceClass deviceClass() {
    // Tablet is asked first, so it wins if both tests should hold.
    if (platform::isTablet()) return DeviceClass::Tablet;
    if (platform::isPhone()) return DeviceClass::Phone;
    return DeviceClass::Neither;
}

bool firstScreenSet() { return platform::Preferences::standard().boolForKey("firstscreen_qmo"); }

// Only a tablet gets the second frame; the Neither class would get the phone's, but makeTopBar
// returns before asking for one.
template <class V>
std::shared_ptr<V> barElement(const char* identifier, DeviceClass device, Rect phone, Rect tablet) {
    auto view = std::make_shared<V>();
    view->setIdentifier(identifier);
    view->setFrame(device == DeviceClass::Tablet ? tablet : phone);
    return view;
}

std::shared_ptr<platform::ImageView> barImage(const char* identifier, DeviceClass device, Rect phone, Rect tablet,
                                              const std::string& image) {
    auto view = barElement<platform::ImageView>(identifier, device, phone, tablet);
    view->setImage(platform::Image::named(image));
    return view;
}

void styleBarLabel(platform::Label& label, double fontSize) {
    label.setBackgroundColor(platform::Color::clear());
    label.setTextColor(platform::Color::white());
    label.setBoldSystemFont(fontSize);
}

} // namespace

ViewController::ViewController(std::string nibName) : platform::ViewController(std::move(nibName)) {
    // freeCoins is held weakly, so each use locks it first and skips the work when the button is
    // gone.
    weakOutlet("freeCoins", freeCoins);
    outlet("disclaimerLabe", disclaimerLabe);
    outlet("playButton_qmo", playButton_qmo);
    action("buttonPushed", [this](platform::View* sender) { buttonPushed(sender); });
    action("test", [this](platform::View* sender) { test(sender); });
}

void ViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // Done before the preference test, so a view that gets no bar is still fitted to the screen.
    Setup_Screen_For_IPhone5();
    // A view loaded on the way to the next puzzle never shows; it gets no bar.
    if (firstScreenSet()) return;
    makeTopBar();
}

void ViewController::makeTopBar() {
    const auto device = deviceClass();
    if (device == DeviceClass::Neither) return;
    const bool tablet = device == DeviceClass::Tablet;

    bar = barImage("bar", device, {0, -2, 320, 44}, {0, 0, 1536, 93}, "top-bar.png");
    rightbarbutton = barElement<platform::Button>("rightbarbutton", device, {265, 4, 32, 32}, {668, 5, 70, 90});
    rightbarbutton->setImage(platform::Image::named("buttonx.png"));
    rightbarbutton->addTouchUpInside(target(&ViewController::presentMailCoposerForContactUs));
    barcoin = barImage("barcoin", device, {20, 10, 20, 20}, {40, 25, 40, 40}, "coin.png");
    barcoinlabel = barElement<platform::Label>("barcoinlabel", device, {45, 2, 100, 36}, {85, 15, 100, 70});
    barlevel = barImage("barlevel", device, {145, 2, 38, 36}, {350, 15, 75, 70},
                        tablet ? "stage-num@2x.png" : "stage-num.png");
    // On a phone the label has the very frame of barlevel, so the number lies over the picture. On
    // a tablet it spans 360 to 420 across, inside the picture's 350 to 425.
    barlevellabel = barElement<platform::Label>("barlevellabel", device, {145, 2, 38, 36}, {360, 15, 60, 65});

    // The two labels are made above but not added here; fillTopBarLabels adds them at each
    // appearance, which puts them over the pictures.
    auto root = view();
    root->addSubview(bar);
    root->addSubview(rightbarbutton);
    root->addSubview(barcoin);
    root->addSubview(barlevel);
}

void ViewController::Setup_Screen_For_IPhone5() {
    // The height must be exactly 568 points; on other phones the frames from the interface file
    // stand.
    if (deviceClass() != DeviceClass::Phone || platform::Screen::mainBounds().height != 568) return;
    // Moves a view down by dy and makes it taller by dh. With 30 and 10, a button at y 300 and 40
    // high goes to y 330 and 50 high, so its bottom edge drops from 340 to 380.
    auto grow = [](platform::View& v, double dy, double dh) {
        auto f = v.frame();
        f.y += dy;
        f.height += dh;
        v.setFrame(f);
    };
    auto root = view();
    auto frame = root->frame();
    frame.height = 548;
    root->setFrame(frame);
    if (disclaimerLabe) grow(*disclaimerLabe, 0, 88);
    if (playButton_qmo) grow(*playButton_qmo, 30, 10);
    if (auto button = freeCoins.lock()) grow(*button, 30, 10);
}

void ViewController::viewWillAppear(bool animated) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    if (auto button = freeCoins.lock()) {
        // Read at each appearance, so a change made while another screen was showing picks the
        // right picture on return.
        const bool rewarded = platform::Preferences::standard().integerForKey("fbfreecoins") != 0;
        button->setImage(platform::Image::named(rewarded ? "invite_Friend.png" : "freecoins.png"));
    }
    fillTopBarLabels();
    // While the preference stays set, each appearance pushes the puzzle again, not just the first.
    // The null sender does no harm, as buttonPushed ignores its argument.
    if (firstScreenSet()) buttonPushed(nullptr);
    platform::ViewController::viewWillAppear(animated);
}

void ViewController::fillTopBarLabels() {
    auto& store = DataManager::DataManagerSharedInstance();
    const auto device = deviceClass();
    // A view loaded while `firstscreen_qmo` was set has no labels; only the store is touched.
    const int coins = store.coins();
    if (barcoinlabel && device != DeviceClass::Neither) {
        styleBarLabel(*barcoinlabel, device == DeviceClass::Tablet ? 25 : 12);
        barcoinlabel->setText(std::to_string(coins));
    }
    if (barlevellabel && device != DeviceClass::Neither) {
        const bool tablet = device == DeviceClass::Tablet;
        styleBarLabel(*barlevellabel, tablet ? 30 : 12);
        // On a phone the number starts at size 12 and may shrink to 8 to fit the label's 38
        // points.
        barlevellabel->setMinimumFontSize(tablet ? 20 : 8);
        barlevellabel->setAdjustsFontSizeToFitWidth(true);
        barlevellabel->setTextAlignment(platform::TextAlignment::Center);
    }
    const int level = store.levels_qmo();
    if (barlevellabel) barlevellabel->setText(std::to_string(level));
    auto root = view();
    // Adding again brings a label to the front.
    if (barcoinlabel) root->addSubview(barcoinlabel);
    if (barlevellabel) root->addSubview(barlevellabel);
}

void ViewController::buttonPushed(platform::View*) {
    auto* nav = navigationController();
    // Outside a navigation stack there is nowhere to push, so the call does nothing.
    if (!nav) return;
    // A new puzzle screen is built for each push, so no view state carries over from an earlier
    // one.
    nav->pushViewController(std::make_shared<mainscreen_qmo>("mainscreen_qmo"), true);
}

void ViewController::viewDidUnload() {
    // Lets go of the outlets so that they do not keep views of the unloaded tree alive; freeCoins,
    // being weak, needs no such step.
    disclaimerLabe = nullptr;
    playButton_qmo = nullptr;
    platform::ViewController::viewDidUnload();
}

bool ViewController::shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation o) {
    // Both upright positions are accepted and both landscape ones refused, which suits the bar's
    // fixed frames.
    return o == platform::InterfaceOrientation::Portrait || o == platform::InterfaceOrientation::PortraitUpsideDown;
}
