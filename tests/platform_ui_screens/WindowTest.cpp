/*
 * Checks how a window stacks its root screen, modal screens, sheets and alerts: which layer is in
 * front, which one a touch reaches, and in what order appearance hooks and drawing happen. The
 * fixture launches a journalling home screen inside a navigation controller and adds one button to
 * it; the tests then put layers over it and read the journal, the hit tests or the tap count.
 * Slides run on the manual clock, so a test has to wait before it can see one move or end.
 */
#include "ScreenWorld.h"

#include "platform/ui/Controls.h"
#include "tests/platform_ui_views/RecordingCanvas.h"

#include <regex>

using namespace platform;

namespace {

using Strings = std::vector<std::string>;

// The journal is created by its member initialiser, so it already exists when SetUp hands it to
// the home screen.
class WindowLayers : public ScreenWorld {
protected:
    void SetUp() override {
        home = std::make_shared<JournalScreen>("home", journal);
        showWindow(std::make_shared<NavigationController>(home));
        homeButton = std::make_shared<Button>();
        homeButton->setFrame({100, 200, 120, 60});
        homeButton->addTouchUpInside([this](Button&) { ++homeTaps; });
        home->view()->addSubview(homeButton);
        // Launching has already written home's own load and appearance entries; they are dropped
        // so that a test compares just what it caused.
        journal->clear();
    }
    // Starts from (60, 30), the middle of the 120 by 60 button in its own coordinates, and maps it
    // to the window coordinates that touches use.
    Point homeButtonCentre() const { return homeButton->toRoot().apply(homeButton->bounds().center()); }

    JournalScreen::Journal journal = std::make_shared<Strings>();
    std::shared_ptr<JournalScreen> home;
    std::shared_ptr<Button> homeButton;
    int homeTaps = 0;
};

TEST_F(WindowLayers, ModalScreenSlidesUpOverTheScreenAndDismissesFromItself) {
    auto composer = std::make_shared<JournalScreen>("composer", journal);
    home->presentViewController(composer, true);

    // Hooks of both screens interleave, and they have all run when the call returns, although the
    // slide has yet to start moving.
    EXPECT_EQ(*journal, (Strings{"composer:didLoad", "home:willDisappear", "composer:willAppear", "home:didDisappear",
                                 "composer:didAppear"}));
    EXPECT_EQ(home->presentedViewController(), composer);
    EXPECT_EQ(composer->presentingViewController(), home.get());
    EXPECT_EQ(window->modals().size(), 1u);
    EXPECT_EQ(window->frontmostController(), composer.get());
    // The frame is the final one at once: below the 20 point status bar, 568 - 20 = 548 high. The
    // slide lives in the presentation transform.
    EXPECT_EQ(composer->view()->frame(), (Rect{0, 20, 320, 548}));
    wait(150);
    const double halfway = composer->view()->presentationTransform(clock->now()).ty;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 568);

    // A second presentation from the same screen is refused.
    home->presentViewController(std::make_shared<ViewController>(), false);
    EXPECT_EQ(window->modals().size(), 1u);

    wait(200);
    journal->clear();
    composer->dismissViewController(true); // asked of the presented screen: goes to its presenter
    EXPECT_EQ(*journal, (Strings{"composer:willDisappear", "home:willAppear", "composer:didDisappear", "home:didAppear"}));
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(composer->presentingViewController(), nullptr);
    // The modal leaves the window's list immediately, while its view stays in the tree until the
    // slide is over.
    EXPECT_TRUE(window->modals().empty());
    EXPECT_EQ(window->frontmostController(), home.get());
    // Still seen sliding down, then gone.
    EXPECT_EQ(composer->view()->superview(), window.get());
    wait(300);
    EXPECT_EQ(composer->view()->superview(), nullptr);
}

// Each layer that comes up takes every touch; what lies behind gets none.
TEST_F(WindowLayers, OnlyTheFrontmostLayerTakesTouches) {
    const Point p = homeButtonCentre();
    EXPECT_EQ(window->hitTestWindow(p), homeButton.get());
    EXPECT_EQ(window->frontmostLayer(), home->view().get());

    auto modal = std::make_shared<ViewController>();
    home->presentViewController(modal, false);
    EXPECT_TRUE(window->hitTestWindow(p)->isDescendantOf(*modal->view()));
    EXPECT_EQ(window->frontmostLayer(), modal->view().get());

    // Covers y from 300 down to 568, so (160, 400) lies on the sheet and the home button's centre
    // lies above it.
    auto sheet = std::make_shared<View>(Rect{0, 300, 320, 268});
    window->presentSheet(sheet);
    EXPECT_EQ(window->hitTestWindow({160, 400}), sheet.get());
    EXPECT_EQ(window->hitTestWindow(p), nullptr); // outside the sheet: nothing at all

    auto alert = std::make_shared<AlertView>("Title", "Message", nullptr, "OK");
    alert->show();
    EXPECT_EQ(window->frontmostLayer(), alert.get());
    // The same point hit the sheet a moment ago. It is outside the alert, and an alert does not
    // let touches through to the layer below.
    EXPECT_EQ(window->hitTestWindow({160, 400}), nullptr);
    const Rect ok = alert->buttonFrame(0);
    const Point okCentre = alert->toRoot().apply(ok.center());
    EXPECT_TRUE(window->hitTestWindow(okCentre)->isDescendantOf(*alert));

    window->tap(okCentre);
    EXPECT_TRUE(window->alerts().empty());
    EXPECT_EQ(window->hitTestWindow({160, 400}), sheet.get());
    window->dismissSheet(*sheet);
    modal->dismissViewController(false);
    // With the layers gone the button is reachable again. A count of exactly 1 also shows that the
    // earlier hit tests pressed nothing.
    window->tap(p);
    EXPECT_EQ(homeTaps, 1);
}

TEST_F(WindowLayers, ATouchActsOnlyWhenReleasedInsideWhatItPressed) {
    const Point p = homeButtonCentre();
    window->touchDown(p);
    EXPECT_TRUE(homeButton->isHighlighted());
    // The button reaches 60 points to either side of its centre, so a release 200 points away is
    // outside; the later one, 10 right and 5 down, is still inside.
    window->touchUp({p.x + 200, p.y});
    EXPECT_EQ(homeTaps, 0);
    EXPECT_FALSE(homeButton->isHighlighted());

    window->touchDown(p);
    window->touchUp({p.x + 10, p.y + 5});
    EXPECT_EQ(homeTaps, 1);

    // An alert that comes up during the touch takes it away.
    window->touchDown(p);
    std::make_shared<AlertView>("Wait", "", nullptr, "OK")->show();
    window->touchUp(p);
    EXPECT_EQ(homeTaps, 1);
    EXPECT_FALSE(homeButton->isHighlighted());
}

TEST_F(WindowLayers, KeyWindowIsClearedWhenTheWindowGoes) {
    EXPECT_EQ(Window::key(), window.get());
    window.reset();
    EXPECT_EQ(Window::key(), nullptr);
    // Views kept by their screens no longer point at the window.
    EXPECT_EQ(home->view()->window(), nullptr);
}

TEST_F(WindowLayers, DrawsScreensThenDimmingThenAlertsThenTheStatusBar) {
    home->view()->setBackgroundColor(Color{0, 1, 0, 1});
    auto alert = std::make_shared<AlertView>("Title", "Message", nullptr, "OK");
    alert->show();
    RecordingCanvas canvas;
    window->drawWindow(canvas, clock->now());

    // Gives the position of the first matching call, or -1 when there is none.
    auto indexOf = [&](auto pred) {
        const auto it = std::find_if(canvas.calls.begin(), canvas.calls.end(), pred);
        return it == canvas.calls.end() ? -1 : static_cast<int>(it - canvas.calls.begin());
    };
    const int screen = indexOf([](const auto& c) { return c.kind == "rect" && c.color == Color{0, 1, 0, 1}; });
    const int dim = indexOf([](const auto& c) {
        return c.kind == "rect" && c.rect == Rect{0, 0, 320, 568} && c.color.a > 0 && c.color.a < 1;
    });
    const int panel = indexOf([](const auto& c) { return c.kind == "rounded"; });
    const int title = indexOf([](const auto& c) { return c.kind == "text" && c.detail == "Title"; });
    const int statusBar = indexOf([](const auto& c) { return c.kind == "rect" && c.rect == Rect{0, 0, 320, 20}; });
    const int clockText = indexOf([](const auto& c) {
        return c.kind == "text" && std::regex_match(c.detail, std::regex("[0-9]{1,2}:[0-9]{2} (AM|PM)"));
    });
    // Asserting the first position is enough to catch a missing layer: a later one that was not
    // drawn gives -1 and breaks the rising chain below.
    ASSERT_GE(screen, 0);
    EXPECT_LT(screen, dim);
    EXPECT_LT(dim, panel);
    EXPECT_LT(panel, title);
    EXPECT_LT(title, statusBar);
    EXPECT_LT(statusBar, clockText);

    // The network spinner shows only while the indicator is on.
    auto statusBarRects = [&] {
        RecordingCanvas c;
        window->drawWindow(c, clock->now());
        int n = 0;
        for (const auto& call : c.calls)
            if (call.kind == "rect" && call.toWindow.apply(call.rect.center()).y < 20) ++n;
        return n;
    };
    const int without = statusBarRects();
    Application::shared().setNetworkActivityIndicatorVisible(true);
    // Compared with the count taken before, since the status bar draws rectangles of its own even
    // without the spinner.
    EXPECT_GT(statusBarRects(), without);
}

TEST_F(ScreenWorld, APlainRootScreenIsFramedUnderTheStatusBar) {
    auto journal = std::make_shared<Strings>();
    auto root = std::make_shared<JournalScreen>("root", journal);
    showWindow(root);
    window->makeKeyAndVisible(); // already shown: no second appearance
    EXPECT_EQ(*journal, (Strings{"root:didLoad", "root:willAppear", "root:didAppear"}));
    EXPECT_EQ(root->view()->frame(), (Rect{0, 20, 320, 548}));
    EXPECT_EQ(window->frontmostController(), root.get());
}

} // namespace
