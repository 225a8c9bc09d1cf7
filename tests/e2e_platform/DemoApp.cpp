/*
 * Builds its screens in code when they load and wires each button to a closure that reaches its
 * screen through a weak pointer. Alert answers, the delayed call and opened URLs all end in one
 * status label, while launches and life-cycle events go to the shared preferences, so a test can
 * observe both. The launch handler creates the window, the navigation and the first screen, and
 * has to run before a URL is opened.
 */
#include "DemoApp.h"

#include "platform/foundation/Preferences.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Controls.h"

#include <cmath>

namespace demo {

using namespace platform;

namespace {

std::shared_ptr<Button> makeButton(const std::string& id, int tag, Rect frame, const std::string& title) {
    auto button = std::make_shared<Button>();
    button->setIdentifier(id);
    button->setTag(tag);
    button->setFrame(frame);
    button->setTitle(title);
    button->setBackgroundColor(Color::fromHex("#3a6ea5"));
    return button;
}

// Clear behind white text, so labels rely on the dark background that plainView gives a screen.
std::shared_ptr<Label> makeLabel(const std::string& id, Rect frame, const std::string& text) {
    auto label = std::make_shared<Label>();
    label->setIdentifier(id);
    label->setFrame(frame);
    label->setText(text);
    label->setBackgroundColor(Color::clear());
    label->setTextColor(Color::white());
    return label;
}

// A 64x64 picture made in code: a red-to-blue gradient with a white diagonal.
std::shared_ptr<Image> gradient() {
    PixelBuffer pixels{64, 64, std::vector<unsigned char>(64 * 64 * 4)};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &pixels.rgba[static_cast<std::size_t>(y * 64 + x) * 4];
            // Two pixels either side of the exact diagonal, so the white band is five pixels wide
            // in a row away from the edges.
            const bool diagonal = std::abs(x - y) < 3;
            // With x at most 63, x * 4 reaches 252 and fits a byte: red falls from 255 to 3 while
            // blue rises from 0 to 252.
            p[0] = diagonal ? 255 : static_cast<unsigned char>(255 - x * 4);
            p[1] = diagonal ? 255 : 40;
            p[2] = diagonal ? 255 : static_cast<unsigned char>(x * 4);
            p[3] = 255;
        }
    }
    return Image::fromPixels(std::move(pixels));
}

// A touch-up-inside action that runs `f` on the screen while the screen lives.
template <class S, class F>
Button::Action on(S& screen, F f) {
    // A strong pointer here could keep the screen alive through a button in its own view.
    // shared_from_this() needs a screen already owned by a shared_ptr, so this can be called from
    // loadView but not from a constructor.
    std::weak_ptr<S> weak = std::static_pointer_cast<S>(screen.shared_from_this());
    return [weak, f](Button&) {
        if (auto self = weak.lock()) f(*self);
    };
}

std::shared_ptr<View> plainView(const char* background) {
    // The height leaves out the status bar, so the view fills just the rest of the screen.
    const Rect screen = platform::Screen::mainBounds();
    auto view = std::make_shared<View>(Rect{0, 0, screen.width, screen.height - Window::kStatusBarHeight});
    view->setBackgroundColor(Color::fromHex(background));
    return view;
}

} // namespace

void DemoScreen::loadView() {
    auto view = plainView("#203040");

    auto hello = makeButton("helloButton", 7, {20, 40, 130, 44}, "Hello");
    hello->addTouchUpInside(on(*this, [](DemoScreen& self) {
        // The delegate is a separate base class of the screen, so the pointer has to be cast
        // across with dynamic_pointer_cast; a static cast could not get there.
        auto alert = std::make_shared<AlertView>("Hello", "You tapped the button",
                                                 std::dynamic_pointer_cast<AlertViewDelegate>(self.shared_from_this()),
                                                 "Close", std::vector<std::string>{"Again"});
        alert->setTag(3);
        alert->show();
    }));
    view->addSubview(hello);

    auto later = makeButton("laterButton", 9, {170, 40, 130, 44}, "Later");
    later->addTouchUpInside(on(*this, [](DemoScreen& self) {
        auto screen = std::static_pointer_cast<DemoScreen>(self.shared_from_this());
        // This captures a strong pointer, unlike the button actions: the screen stays alive until
        // the delayed call has run, even if it has left the display by then.
        RunLoop::main().post([screen] { screen->setStatus("Later done"); }, 1000);
    }));
    view->addSubview(later);

    auto next = makeButton("nextButton", 10, {20, 100, 130, 44}, "Next");
    next->addTouchUpInside(on(*this, [](DemoScreen& self) {
        // Each tap makes a new screen. It is pushed without animation, so no transition has to be
        // waited for. This relies on the screen standing in a navigation controller, as the launch
        // handler arranges.
        self.navigationController()->pushViewController(std::make_shared<DetailScreen>(), false);
    }));
    view->addSubview(next);

    auto modal = makeButton("modalButton", 11, {170, 100, 130, 44}, "Sheet");
    modal->addTouchUpInside(on(*this, [](DemoScreen& self) {
        self.presentViewController(std::make_shared<ModalScreen>(), false);
    }));
    view->addSubview(modal);

    status_ = makeLabel("statusLabel", {20, 160, 280, 30}, "Ready");
    view->addSubview(status_);
    // Mixes Cyrillic with accented Latin letters, so the drawing needs glyphs beyond ASCII.
    view->addSubview(makeLabel("greeting", {20, 200, 280, 30}, "Привет, café déjà vu"));

    // A button under a view that takes the touches, and one that is hidden.
    view->addSubview(makeButton("coveredButton", 12, {20, 250, 130, 44}, "Under"));
    // Added after the button and therefore above it. It spans 10 to 160 across and 240 to 304
    // down, which encloses the button's 20 to 150 and 250 to 294, so no edge of the button is left
    // to tap.
    auto cover = std::make_shared<View>(Rect{10, 240, 150, 64});
    cover->setIdentifier("cover");
    cover->setBackgroundColor(Color{0.9f, 0.6f, 0.1f, 0.8f});
    view->addSubview(cover);
    auto hidden = makeButton("hiddenButton", 13, {170, 250, 130, 44}, "Hidden");
    hidden->setHidden(true);
    view->addSubview(hidden);

    auto picture = std::make_shared<ImageView>(gradient());
    picture->setIdentifier("picture");
    picture->setFrame({40, 340, 96, 96});
    view->addSubview(picture);
    auto turned = std::make_shared<ImageView>(gradient());
    turned->setIdentifier("turnedPicture");
    turned->setFrame({180, 340, 96, 96});
    // Turned by 30 degrees and shrunk to 0.8, which makes the 96-point sides 76.8 long. The
    // upright picture beside it has the same pixels and frame size for comparison.
    turned->setTransform(Transform::rotation(M_PI / 6).scaled(0.8, 0.8));
    view->addSubview(turned);

    setView(view);
}

// Shows the index as it arrives, so a tap on button 1 reads "Alert button 1".
void DemoScreen::alertView_clickedButtonAtIndex(AlertView&, int buttonIndex) {
    setStatus("Alert button " + std::to_string(buttonIndex));
}

void DemoScreen::setStatus(const std::string& text) {
    // Before loadView has made the label, the text is dropped and not kept for later.
    if (status_) status_->setText(text);
}

void DetailScreen::loadView() {
    auto view = plainView("#304020");
    auto back = makeButton("backButton", 20, {20, 40, 130, 44}, "Back");
    // The pointer locked in on() keeps this screen alive until the handler returns, even if
    // popping releases the last other reference to it.
    back->addTouchUpInside(on(*this, [](DetailScreen& self) { self.navigationController()->popViewControllerAnimated(false); }));
    view->addSubview(back);
    setView(view);
}

void ModalScreen::loadView() {
    auto view = plainView("#402030");
    auto close = makeButton("closeButton", 30, {20, 40, 130, 44}, "Close");
    // A presented screen is closed through the one that presented it, so this works only while it
    // is presented.
    close->addTouchUpInside(on(*this, [](ModalScreen& self) { self.presentingViewController()->dismissViewController(false); }));
    view->addSubview(close);
    setView(view);
}

bool DemoDelegate::application_didFinishLaunchingWithOptions(Application&, const nlohmann::json&) {
    Preferences& prefs = Preferences::standard();
    // Read, raised by one and stored again, so the count carries on across launches that share the
    // same preferences.
    prefs.setInteger("launches", prefs.integerForKey("launches") + 1);
    window = std::make_shared<Window>(platform::Screen::mainBounds());
    // Kept as a member besides being the navigation root, so the URL handler can reach it even
    // when another screen is in front.
    screen = std::make_shared<DemoScreen>();
    auto navigation = std::make_shared<NavigationController>(screen);
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    return true;
}

bool DemoDelegate::application_openURL_sourceApplication_annotation(Application&, const std::string& url,
                                                                    const std::string&, const nlohmann::json&) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. "demo:x" is accepted and shown as "Opened demo:x"; other URLs are declined and leave
    // the label alone.
    if (url.rfind("demo:", 0) != 0) return false;
    screen->setStatus("Opened " + url);
    return true;
}

// Appends by reading the whole list and writing it back, so events stay in the order they came and
// follow those of earlier launches.
void DemoDelegate::record(const std::string& event) {
    Preferences& prefs = Preferences::standard();
    auto events = prefs.stringArrayForKey("events");
    events.push_back(event);
    prefs.setStringArray("events", events);
}

} // namespace demo
