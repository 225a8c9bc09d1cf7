/*
 * Checks how NavigationController changes its stack, calls the appearance hooks and places views
 * when screens are pushed and popped. The JournalScreens of a test write to one shared journal, so
 * the order of hooks across different screens can be compared as a single list. Most tests call
 * showHome first, which shows a root screen and empties the journal, then install hooks, make
 * requests and compare journal, stack and frames. Requests made from inside a hook are held until
 * the running transition is over. Animations and delayed calls move on only through wait, which
 * takes milliseconds.
 */
#include "ScreenWorld.h"

#include "platform/ui/Controls.h"

using namespace platform;

namespace {

using Journal = JournalScreen::Journal;
using Strings = std::vector<std::string>;

class Navigation : public ScreenWorld {
protected:
    // Passing the same journal to each screen is what makes the entries interleave in call order,
    // each marked with the screen's name.
    std::shared_ptr<JournalScreen> screen(const std::string& name) {
        return std::make_shared<JournalScreen>(name, journal);
    }
    // The home screen at the root of a navigation controller, shown in the window.
    void showHome() {
        home = screen("home");
        // Builds a new controller and root on each call, so tests that loop over cases start from
        // a clean stack each time.
        nav = std::make_shared<NavigationController>(home);
        showWindow(nav);
        // Showing the window has already logged the root's first appearance. Clearing it here lets
        // tests compare only what they cause themselves.
        journal->clear();
    }
    Strings stack() const {
        Strings names;
        for (const auto& c : nav->viewControllers()) names.push_back(c->className());
        return names;
    }
    // The screens' views that stand in the navigation controller's view now.
    Strings shownViews() const {
        // Walks the stack only, so the view of a popped screen that is still sliding out is not
        // listed. Whether a view is loaded is asked first, because asking for the view would load
        // it and disturb the journal.
        Strings names;
        for (const auto& c : nav->viewControllers())
            if (c->isViewLoaded() && c->view()->superview() == nav->view().get()) names.push_back(c->className());
        return names;
    }

    Journal journal = std::make_shared<Strings>();
    std::shared_ptr<JournalScreen> home;
    std::shared_ptr<NavigationController> nav;
};

TEST_F(Navigation, FirstAppearanceIsSynchronousAndFramesTheScreenUnderTheStatusBar) {
    struct Case { Rect screen; Rect expected; };
    // The status bar takes 20 points off the top: a 568 point screen leaves a frame starting at 20
    // and 548 high. The controller's own view still covers the full screen.
    const Case cases[] = {
        {{0, 0, 320, 568}, {0, 20, 320, 548}},
        {{0, 0, 320, 480}, {0, 20, 320, 460}},
        {{0, 0, 768, 1024}, {0, 20, 768, 1004}},
    };
    for (const auto& c : cases) {
        // Set before showHome, so that the new window and controller are laid out for this size.
        Screen::setMainBounds(c.screen);
        showHome();
        EXPECT_EQ(home->view()->frame(), c.expected) << c.screen.height;
        EXPECT_TRUE(nav->isNavigationBarHidden());
        EXPECT_EQ(nav->view()->frame(), c.screen);
    }
    // The appearance came inside makeKeyAndVisible, after the view loaded.
    journal->clear();
    auto other = screen("other");
    // No wait follows, so the three entries must have been written before this call returned.
    window->setRootViewController(std::make_shared<NavigationController>(other));
    EXPECT_EQ(*journal, (Strings{"other:didLoad", "other:willAppear", "other:didAppear"}));
}

TEST_F(Navigation, PushCallsTheHooksInOrderAndChangesTheStackBetweenWillAndDid) {
    showHome();
    auto puzzle = screen("puzzle");
    Strings stackDuringWillAppear;
    ViewController* navDuringWillAppear = nullptr;
    // Samples the state in the middle of the push. The stack still holds just the home screen, yet
    // the incoming screen can already reach its navigation controller.
    puzzle->onWillAppear = [&] {
        stackDuringWillAppear = stack();
        navDuringWillAppear = puzzle->navigationController();
    };
    nav->pushViewController(puzzle, false);
    // The incoming view is loaded before the leaving screen hears anything; after that the two
    // screens take turns through the will and did hooks.
    EXPECT_EQ(*journal, (Strings{"puzzle:didLoad", "home:willDisappear", "puzzle:willAppear", "home:didDisappear",
                                 "puzzle:didAppear"}));
    EXPECT_EQ(stackDuringWillAppear, Strings{"home"});
    EXPECT_EQ(navDuringWillAppear, nav.get());
    EXPECT_EQ(stack(), (Strings{"home", "puzzle"}));
    EXPECT_EQ(shownViews(), Strings{"puzzle"});
    EXPECT_EQ(puzzle->view()->frame(), (Rect{0, 20, 320, 548}));
    EXPECT_EQ(window->frontmostController(), puzzle.get());

    journal->clear();
    nav->popViewControllerAnimated(false);
    // There is no "home:didLoad" here, since the home view was kept while it was covered.
    EXPECT_EQ(*journal, (Strings{"puzzle:willDisappear", "home:willAppear", "puzzle:didDisappear", "home:didAppear"}));
    EXPECT_EQ(puzzle->navigationController(), nullptr);
    EXPECT_EQ(shownViews(), Strings{"home"});
}

// The home screen, reappearing after a pop, pushes the next puzzle from its viewWillAppear:
// the push waits until the pop is over.
TEST_F(Navigation, PushFromTheReappearingScreenIsAppliedAfterThePop) {
    showHome();
    auto first = screen("puzzle1");
    auto next = screen("puzzle2");
    nav->pushViewController(first, true);
    // Installed after the first push, so it fires only when the pop brings the home screen back.
    home->onWillAppear = [&] { home->navigationController()->pushViewController(next, true); };
    journal->clear();

    nav->popViewControllerAnimated(true);

    // All four hooks of the pop come before "puzzle2:didLoad", so the queued screen is not even
    // loaded until the pop is complete. Though both moves are animated, the hooks do not wait for
    // the slide.
    EXPECT_EQ(*journal, (Strings{"puzzle1:willDisappear", "home:willAppear", "puzzle1:didDisappear", "home:didAppear",
                                 "puzzle2:didLoad", "home:willDisappear", "puzzle2:willAppear", "home:didDisappear",
                                 "puzzle2:didAppear"}));
    EXPECT_EQ(stack(), (Strings{"home", "puzzle2"}));
}

// The level-complete screen is popped; the puzzle screen pops itself as it reappears; the home
// screen then pushes a fresh puzzle screen as it reappears.
TEST_F(Navigation, PopRequestedDuringAPopRunsAfterItAndChainsOn) {
    showHome();
    auto puzzle = screen("puzzle");
    auto complete = screen("complete");
    auto fresh = screen("fresh");
    nav->pushViewController(puzzle, false);
    nav->pushViewController(complete, false);
    // Set after both pushes, because on its first appearance the puzzle screen would otherwise ask
    // to pop itself at once.
    puzzle->onWillAppear = [&] { puzzle->navigationController()->popViewControllerAnimated(true); };
    home->onWillAppear = [&] { home->navigationController()->pushViewController(fresh, true); };
    journal->clear();

    nav->popViewControllerAnimated(true);

    // Four entries for each of the two pops and five for the push, which also loads its view. The
    // groups do not overlap, although each request was made in the middle of the transition before
    // it.
    EXPECT_EQ(*journal, (Strings{"complete:willDisappear", "puzzle:willAppear", "complete:didDisappear",
                                 "puzzle:didAppear", "puzzle:willDisappear", "home:willAppear", "puzzle:didDisappear",
                                 "home:didAppear", "fresh:didLoad", "home:willDisappear", "fresh:willAppear",
                                 "home:didDisappear", "fresh:didAppear"}));
    EXPECT_EQ(stack(), (Strings{"home", "fresh"}));
    EXPECT_EQ(puzzle->navigationController(), nullptr);
    EXPECT_EQ(complete->navigationController(), nullptr);
    // Long enough for the slides to end, so that the views of the screens left behind have been
    // taken out.
    wait(400);
    EXPECT_EQ(shownViews(), Strings{"fresh"});
}

TEST_F(Navigation, RequestsOfOneTurnApplyInOrder) {
    using Step = std::function<void(NavigationController&, std::map<std::string, std::shared_ptr<ViewController>>&)>;
    // Steps name their screens and do not hold them, because the table is built once while the
    // screens are made anew for each case.
    auto push = [](std::string name) -> Step {
        return [name](NavigationController& n, auto& screens) { n.pushViewController(screens.at(name), true); };
    };
    const Step pop = [](NavigationController& n, auto&) { n.popViewControllerAnimated(true); };
    const Step popToRoot = [](NavigationController& n, auto&) { n.popToRootViewControllerAnimated(false); };
    struct Case { std::vector<Step> steps; Strings stack; };
    // Pops that find only the root are ignored: after push a and pop, the second pop and the pop
    // to root change nothing. The last row shows that a screen popped earlier in the turn may be
    // pushed again in the same turn.
    const Case cases[] = {
        {{push("a"), push("b"), pop}, {"home", "a"}},
        {{push("a"), push("b"), popToRoot, push("c")}, {"home", "c"}},
        {{pop}, {"home"}},                               // the root stays
        {{push("a"), pop, pop, popToRoot}, {"home"}},
        {{push("a"), push("a")}, {"home", "a"}},         // a screen is on the stack once
        {{push("a"), push("b"), pop, pop, push("b")}, {"home", "b"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        showHome();
        std::map<std::string, std::shared_ptr<ViewController>> screens{
            {"a", screen("a")}, {"b", screen("b")}, {"c", screen("c")}};
        // Runs all the steps inside one turn, so the requests follow each other with no turn
        // boundary between them.
        RunLoop::main().performTurn([&] {
            for (const auto& step : cases[i].steps) step(*nav, screens);
        });
        EXPECT_EQ(stack(), cases[i].stack) << "case " << i;
        wait(400);
        EXPECT_EQ(shownViews(), Strings{cases[i].stack.back()}) << "case " << i;
    }
}

TEST_F(Navigation, PopOfTheRootCallsNothing) {
    showHome();
    nav->popViewControllerAnimated(true);
    nav->popToRootViewControllerAnimated(true);
    // Not even a will hook may run, since nothing is going to leave the screen.
    EXPECT_TRUE(journal->empty());
    EXPECT_EQ(stack(), Strings{"home"});
}

TEST_F(Navigation, PushFromViewWillAppearOfTheIncomingScreenWaitsForItsAppearance) {
    showHome();
    auto puzzle = screen("puzzle");
    auto shop = screen("shop");
    // The request comes while the puzzle screen is still on its way in. The shop screen is loaded
    // only after "puzzle:didAppear", so the hooks of the two pushes do not mix.
    puzzle->onWillAppear = [&] { nav->pushViewController(shop, false); };
    nav->pushViewController(puzzle, false);
    EXPECT_EQ(*journal, (Strings{"puzzle:didLoad", "home:willDisappear", "puzzle:willAppear", "home:didDisappear",
                                 "puzzle:didAppear", "shop:didLoad", "puzzle:willDisappear", "shop:willAppear",
                                 "puzzle:didDisappear", "shop:didAppear"}));
}

TEST_F(Navigation, FirstAppearanceRequestsWaitUntilTheScreenHasAppeared) {
    // Does the work of showHome by hand: the hook has to be in place before the window is shown,
    // and the first appearance has to stay in the journal.
    home = screen("home");
    auto puzzle = screen("puzzle");
    home->onWillAppear = [&] { home->navigationController()->pushViewController(puzzle, true); };
    nav = std::make_shared<NavigationController>(home);
    showWindow(nav);
    EXPECT_EQ(*journal, (Strings{"home:didLoad", "home:willAppear", "home:didAppear", "puzzle:didLoad",
                                 "home:willDisappear", "puzzle:willAppear", "home:didDisappear", "puzzle:didAppear"}));
}

TEST_F(Navigation, AnimatedPushChangesTheModelAtOnceAndOnlyTheDrawingSlides) {
    showHome();
    auto puzzle = screen("puzzle");
    nav->pushViewController(puzzle, true);
    EXPECT_EQ(stack(), (Strings{"home", "puzzle"}));
    EXPECT_EQ(puzzle->view()->frame(), (Rect{0, 20, 320, 548}));
    // The view's real transform stays identity during the slide; the offset shows only in the
    // presentation transform read below.
    EXPECT_TRUE(puzzle->view()->transform().isIdentity());
    // Halfway, both views are drawn part way across; the leaving one is still drawn.
    wait(175);
    // Part way through, the incoming view is drawn between 0 and 320 points to the right, and the
    // leaving one is shifted left by less than a screen width.
    const double incoming = puzzle->view()->presentationTransform(clock->now()).tx;
    const double outgoing = home->view()->presentationTransform(clock->now()).tx;
    EXPECT_GT(incoming, 0);
    EXPECT_LT(incoming, 320);
    EXPECT_LT(outgoing, 0);
    EXPECT_GT(outgoing, -320);
    EXPECT_EQ(home->view()->superview(), nav->view().get());
    // Touches already go to the incoming screen.
    EXPECT_TRUE(window->hitTestWindow({160, 300})->isDescendantOf(*puzzle->view()));
    wait(200);
    // By now 375 ms have passed since the push and the slide is over. The leaving view is detached
    // only at this point, with its frame and transform unchanged, so it can be shown again as it
    // was.
    EXPECT_EQ(home->view()->superview(), nullptr);
    EXPECT_TRUE(home->view()->transform().isIdentity());
    EXPECT_EQ(home->view()->frame(), (Rect{0, 20, 320, 548}));
}

TEST_F(Navigation, AScreensOwnFrameChangesAreKeptWhenItComesBack) {
    showHome();
    auto puzzle = screen("puzzle");
    nav->pushViewController(puzzle, false);
    // Moves the view up under the status bar, from y 20 to 0. The later pop must not put it back
    // to the standard frame.
    puzzle->view()->setFrame({0, 0, 320, 548});
    nav->pushViewController(screen("shop"), false);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(puzzle->view()->frame(), (Rect{0, 0, 320, 548}));

    // A view given up while covered is loaded and framed again when it comes back.
    nav->pushViewController(screen("shop"), false);
    // Allowed here because the shop screen covers it. The custom frame goes with the old view, so
    // the view loaded on return gets the standard frame at y 20 again.
    puzzle->unloadView();
    EXPECT_FALSE(puzzle->isViewLoaded());
    journal->clear();
    nav->popViewControllerAnimated(false);
    // Loading has to come first, before the hooks of the pop, as they may use the view.
    EXPECT_EQ(journal->front(), "puzzle:didLoad");
    EXPECT_EQ(puzzle->view()->frame(), (Rect{0, 20, 320, 548}));
    // The view on show is never given up.
    puzzle->unloadView();
    EXPECT_TRUE(puzzle->isViewLoaded());
}

TEST_F(Navigation, TheBarShowsTheTopScreensItemsAndTheScreenStartsBelowIt) {
    showHome();
    auto picker = screen("picker");
    auto send = std::make_shared<Button>();
    send->setTitle("Send");
    int sent = 0;
    // Captures the local counter by reference, so the button must not be touched after this test
    // ends.
    send->addTouchUpInside([&](Button&) { ++sent; });
    auto back = std::make_shared<Button>();
    back->setFrame({0, 0, 50, 30});
    picker->navigationItem().title = "Friends To Invite";
    picker->navigationItem().rightItems = {send};
    picker->navigationItem().leftItems = {back};
    picker->hidesBar = false;
    // Asks for the bar in the middle of the transition. The checks after the push need the
    // incoming screen to be placed with the bar already counted.
    picker->onWillAppear = [&] { nav->setNavigationBarHidden(false); };

    nav->pushViewController(picker, false);
    const auto bar = nav->navigationBar();
    EXPECT_FALSE(bar->isHidden());
    // The bar sits below the status bar, from 20 to 64. The screen starts at 64 and keeps 568 - 64
    // = 504 points of height.
    EXPECT_EQ(bar->frame(), (Rect{0, 20, 320, 44}));
    EXPECT_EQ(picker->view()->frame(), (Rect{0, 64, 320, 504}));
    EXPECT_EQ(back->superview(), bar.get());
    EXPECT_EQ(send->superview(), bar.get());
    // The send button was given no frame of its own, so the bar has to place it: right of the left
    // item and within the 320 point width.
    EXPECT_LT(back->frame().x, send->frame().x);
    EXPECT_LE(send->frame().x + send->frame().width, 320);
    EXPECT_NE(bar->viewWithIdentifier("navigationTitle"), nullptr);
    // The bar's buttons take touches through the window.
    window->tap(send->toRoot().apply(send->bounds().center()));
    EXPECT_EQ(sent, 1);

    nav->popViewControllerAnimated(false);
    // Back on the home screen the bar is hidden, the picker's buttons are released from it, and
    // the home view gets its full height back.
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(send->superview(), nullptr);
    EXPECT_EQ(home->view()->frame(), (Rect{0, 20, 320, 548}));

    // Shown outside a transition, the bar pushes the screen on show down.
    nav->setNavigationBarHidden(false);
    EXPECT_EQ(home->view()->frame(), (Rect{0, 64, 320, 504}));
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(home->view()->frame(), (Rect{0, 20, 320, 548}));
}

// A screen with a delayed step; what the step saw outlives the screen.
class Delayed : public ViewController {
public:
    // Starts with the value that the test does not expect: only a run of later() that finds no
    // navigation controller can turn hadNavigation false.
    struct Outcome {
        bool ran = false;
        bool hadNavigation = true;
    };
    explicit Delayed(std::shared_ptr<Outcome> outcome) : outcome_(std::move(outcome)) {}
    // Writes through the shared Outcome, because the screen may be destroyed right after this
    // call.
    void later() {
        outcome_->ran = true;
        outcome_->hadNavigation = navigationController() != nullptr;
    }

private:
    std::shared_ptr<Outcome> outcome_;
};

TEST_F(Navigation, ADelayedCallOfAPoppedScreenRunsOnTheLiveScreenThenLetsItGo) {
    showHome();
    auto outcome = std::make_shared<Delayed::Outcome>();
    auto delayed = std::make_shared<Delayed>(outcome);
    const std::weak_ptr<Delayed> weak = delayed;
    nav->pushViewController(delayed, true);
    // Scheduled while the screen is on the stack. The pop and the reset below then drop the other
    // owners, which leaves the pending call to keep it alive.
    performAfterDelay(delayed, 1.0, &Delayed::later);
    nav->popViewControllerAnimated(true);
    delayed.reset();

    // Stops one millisecond short of the 1.0 second delay; the wait(1) further down reaches it
    // exactly.
    wait(999);
    EXPECT_FALSE(outcome->ran);
    EXPECT_FALSE(weak.expired()); // the pending call holds the screen
    wait(1);
    EXPECT_TRUE(outcome->ran);
    // The screen was popped before the call came due, so it runs with no navigation controller,
    // and code run this way must allow for that.
    EXPECT_FALSE(outcome->hadNavigation);
    // Once the call has run it lets go of the last reference, so the screen is destroyed.
    EXPECT_TRUE(weak.expired());
}

class UpsideDownToo : public ViewController {
public:
    // Accepts both portrait orientations. That differs from the default in one row of the table
    // below, which is enough to show whose answer the stack gives.
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) override {
        return o == InterfaceOrientation::Portrait || o == InterfaceOrientation::PortraitUpsideDown;
    }
};

TEST_F(Navigation, OrientationIsPortraitByDefaultAndTheStackAsksItsTopScreen) {
    struct Case { InterfaceOrientation o; bool plain, upsideDownToo; };
    const Case cases[] = {
        {InterfaceOrientation::Portrait, true, true},
        {InterfaceOrientation::PortraitUpsideDown, false, true},
        {InterfaceOrientation::LandscapeLeft, false, false},
        {InterfaceOrientation::LandscapeRight, false, false},
    };
    showHome();
    ViewController plain;
    for (const auto& c : cases) {
        EXPECT_EQ(plain.shouldAutorotateToInterfaceOrientation(c.o), c.plain);
        // The home screen on top keeps the default, so the controller must answer just as the
        // plain one does.
        EXPECT_EQ(nav->shouldAutorotateToInterfaceOrientation(c.o), c.plain);
    }
    // Only the top screen changes here, and with it the answer for PortraitUpsideDown goes from
    // false to true.
    nav->pushViewController(std::make_shared<UpsideDownToo>(), false);
    for (const auto& c : cases) EXPECT_EQ(nav->shouldAutorotateToInterfaceOrientation(c.o), c.upsideDownToo);
}

} // namespace
