/*
 * Launches the game inside the test process and checks the home screen: its top bar, its layout on
 * each device, what it refreshes on appearing and when it opens a puzzle by itself. The tests move
 * the navigation stack, let a second of the world's time pass and then read the stack and the
 * views. The last behaviour hangs on the stored flag firstscreen_qmo, which a first launch leaves
 * set and a trip to the background clears. Tests that need the home screen to stay in front
 * therefore start with launchAsReturningPlayer.
 */
#include "LaunchSupport.h"

#include "progress/DataManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Preferences.h"

#include <gtest/gtest.h>

using launchtest::GameWorld;
using launchtest::launchGame;
using platform::DeviceKind;
using platform::Rect;

namespace {

testsupport::WorldOptions on(DeviceKind device) {
    testsupport::WorldOptions options;
    options.device = device;
    return options;
}

// A missing image turns into readable text, so a mismatch shows up in the report instead of a null
// access.
std::string imageName(const std::shared_ptr<platform::Image>& image) { return image ? image->name() : "(none)"; }

// The index among the root's direct subviews, where a higher index is drawn further in front; -1
// if the view is not a direct subview.
std::ptrdiff_t position(const platform::View& root, const std::shared_ptr<platform::View>& view) {
    const auto& subviews = root.subviews();
    const auto it = std::find(subviews.begin(), subviews.end(), view);
    return it == subviews.end() ? -1 : it - subviews.begin();
}

// The wait lets the work started by the appearance finish. While the first-screen flag holds, that
// includes a push, so the stack may already have a puzzle on top when this returns.
void backToHome(AppDelegate& app, testsupport::TestWorld& world) {
    app.navController()->popToRootViewControllerAnimated(false);
    world.wait(1000);
}

// A trip to another screen and back: the home screen appears again.
void visitAnotherScreen(AppDelegate& app, testsupport::TestWorld& world) {
    app.navController()->pushViewController(std::make_shared<platform::ViewController>(), false);
    world.wait(1000);
    backToHome(app, world);
}

// The top screen, held so that a later one cannot take its address.
std::shared_ptr<platform::ViewController> topScreen(const AppDelegate& app) {
    return app.navController()->viewControllers().back();
}

// The launch of an installation whose player has been back to the desktop since.
std::shared_ptr<AppDelegate> launchAsReturningPlayer(testsupport::TestWorld& world) {
    // The launch sets the first-screen flag and the background clears it. Without that trip, each
    // later return to the home screen would push a puzzle and disturb the test.
    auto app = launchGame(world);
    world.automation().background();
    world.automation().foreground();
    return app;
}

// Searches the layout's view tree depth first and returns the frame of the first match. An empty
// rectangle stands for "not found", so the recursion accepts a result only if its width is above
// 0.
Rect frameOfOutlet(const nlohmann::json& view, const std::string& outlet) {
    if (view.value("outlet", "") == outlet) {
        const auto& f = view.at("frame");
        return {f[0], f[1], f[2], f[3]};
    }
    for (const auto& sub : view.value("subviews", nlohmann::json::array()))
        if (auto r = frameOfOutlet(sub, outlet); r.width > 0) return r;
    return {};
}

} // namespace

TEST(HomeScreen, TopBarIsBuiltForPhonesAndTablets) {
    // The rows run from back to front, because the loop below also checks the stacking order. The
    // phone column serves the tall phone as well.
    struct Element { const char* id; Rect phone, tablet; const char* phoneImage; const char* tabletImage; };
    const Element elements[] = {
        {"bar", {0, -2, 320, 44}, {0, 0, 1536, 93}, "top-bar.png", "top-bar.png"},
        {"rightbarbutton", {265, 4, 32, 32}, {668, 5, 70, 90}, "buttonx.png", "buttonx.png"},
        {"barcoin", {20, 10, 20, 20}, {40, 25, 40, 40}, "coin.png", "coin.png"},
        {"barlevel", {145, 2, 38, 36}, {350, 15, 75, 70}, "stage-num.png", "stage-num@2x.png"},
        {"barcoinlabel", {45, 2, 100, 36}, {85, 15, 100, 70}, nullptr, nullptr},
        {"barlevellabel", {145, 2, 38, 36}, {360, 15, 60, 65}, nullptr, nullptr},
    };
    for (const auto device : {DeviceKind::Phone, DeviceKind::Tall, DeviceKind::Tablet}) {
        const bool tablet = device == DeviceKind::Tablet;
        SCOPED_TRACE(tablet ? "tablet" : device == DeviceKind::Tall ? "tall phone" : "phone");
        GameWorld game(on(device));
        auto app = launchGame(game.world);
        auto& home = launchtest::homeScreen(*app);
        auto root = home.view();

        // Starting at -1 lets the first element be at index 0 and still makes an element that is
        // no direct subview fail, as its position is -1 too.
        std::ptrdiff_t previous = -1;
        for (const auto& e : elements) {
            auto view = root->viewWithIdentifier(e.id);
            ASSERT_TRUE(view) << e.id;
            EXPECT_EQ(view->superview(), root.get()) << e.id;
            EXPECT_EQ(view->frame(), tablet ? e.tablet : e.phone) << e.id;
            // Each element stands above the one before; the labels above all of them.
            EXPECT_GT(position(*root, view), previous) << e.id;
            previous = position(*root, view);
            // The two labels have no picture, so their check ends here.
            if (!e.phoneImage) continue;
            const std::string expected = tablet ? e.tabletImage : e.phoneImage;
            // rightbarbutton is a button, so the cast gives null for it and its picture is read
            // through the outlet instead.
            auto image = std::dynamic_pointer_cast<platform::ImageView>(view);
            EXPECT_EQ(imageName(image ? image->image() : home.rightbarbutton->image()), expected) << e.id;
        }

        const auto& coin = *home.barcoinlabel;
        const auto& level = *home.barlevellabel;
        // A new installation starts with 200 coins at level 1.
        EXPECT_EQ(coin.text(), "200");
        EXPECT_EQ(level.text(), "1");
        for (const platform::Label* label : {&coin, &level}) {
            EXPECT_EQ(label->backgroundColor(), platform::Color::clear());
            EXPECT_EQ(label->textColor(), platform::Color::white());
            EXPECT_TRUE(label->font().bold);
        }
        EXPECT_EQ(coin.font().size, tablet ? 25 : 12);
        EXPECT_EQ(level.font().size, tablet ? 30 : 12);
        EXPECT_EQ(level.minimumFontSize(), tablet ? 20 : 8);
        EXPECT_TRUE(level.adjustsFontSizeToFitWidth());
        EXPECT_EQ(level.textAlignment(), platform::TextAlignment::Center);
        // A second action would mean that the button had been wired twice.
        EXPECT_EQ(home.rightbarbutton->actionCount(), 1u);
    }
}

TEST(HomeScreen, OnlyTheTallPhoneMovesTheInterfaceFilesControls) {
    // dy is added to the y and dh to the height given in the interface file; x and width must stay
    // as they are. A playButton_qmo at y 300 with height 40 in the file would be expected at y 330
    // with height 50 on the tall phone.
    struct Control { const char* outlet; double dy, dh; };
    const Control controls[] = {{"disclaimerLabe", 0, 88}, {"playButton_qmo", 30, 10}, {"freeCoins", 30, 10}};
    for (const auto device : {DeviceKind::Phone, DeviceKind::Tall, DeviceKind::Tablet}) {
        const bool tall = device == DeviceKind::Tall;
        GameWorld game(on(device));
        auto app = launchGame(game.world);
        auto root = launchtest::homeScreen(*app).view();
        // The tall phone loads the same file as the phone, so its shifts are measured from the
        // phone layout.
        const char* file = device == DeviceKind::Tablet ? "interfaces/ViewController~ipad.json" : "interfaces/ViewController.json";
        const auto path = platform::Bundle::main().root() / file;
        const auto layout = nlohmann::json::parse(platform::readWholeFile(path).value_or("{}"));
        SCOPED_TRACE(file);

        if (tall) {
            EXPECT_EQ(root->frame().height, 548);
        }
        for (const auto& c : controls) {
            // The expectation comes from the interface file itself, so moving a control there
            // needs no change here.
            Rect expected = frameOfOutlet(layout.at("view"), c.outlet);
            if (tall) {
                expected.y += c.dy;
                expected.height += c.dh;
            }
            auto view = root->viewWithIdentifier(c.outlet);
            ASSERT_TRUE(view) << c.outlet;
            EXPECT_EQ(view->frame(), expected) << c.outlet;
        }
    }
}

TEST(HomeScreen, PlayButtonPushesANewPuzzleScreenEachTime) {
    GameWorld game;
    auto app = launchAsReturningPlayer(game.world);

    game.world.tap("playButton_qmo");
    game.world.wait(1000);
    ASSERT_EQ(launchtest::screens(*app), (std::vector<std::string>{"ViewController", "mainscreen_qmo"}));
    // Holding the first puzzle screen keeps it alive after the pop, which makes the comparison of
    // pointers at the end meaningful.
    const auto first = topScreen(*app);

    backToHome(*app, game.world);
    EXPECT_EQ(launchtest::screens(*app), std::vector<std::string>{"ViewController"});
    game.world.tap("playButton_qmo");
    game.world.wait(1000);
    EXPECT_EQ(launchtest::screens(*app).size(), 2u);
    EXPECT_NE(topScreen(*app), first);
}

TEST(HomeScreen, AfterTheFirstLaunchEveryReturnPushesAPuzzleUntilTheBackground) {
    GameWorld game;
    auto app = launchGame(game.world);
    // The launch alone pushes nothing, even though it sets the flag; a push needs a later
    // appearance.
    EXPECT_EQ(launchtest::screens(*app), std::vector<std::string>{"ViewController"});

    // The other screen is pushed and popped, the home screen appears again, and that appearance
    // pushes the puzzle.
    visitAnotherScreen(*app, game.world);
    EXPECT_EQ(launchtest::screens(*app), (std::vector<std::string>{"ViewController", "mainscreen_qmo"}));

    backToHome(*app, game.world);
    EXPECT_EQ(launchtest::screens(*app).size(), 2u) << "the home screen pushes again while the flag holds";

    game.world.automation().background();
    game.world.automation().foreground();
    // This return only removes the puzzle left on the stack from before. The visit after it adds
    // one more appearance, and neither may push now that the flag is cleared.
    backToHome(*app, game.world);
    visitAnotherScreen(*app, game.world);
    EXPECT_EQ(launchtest::screens(*app), std::vector<std::string>{"ViewController"});
}

TEST(HomeScreen, LoadedWhileFirstScreenIsSetItHasNoBarAndPushesOnEveryAppearance) {
    // Both worlds use this folder, so the second launch finds the preferences of the first. The
    // inner block ends the first world before the second one opens them.
    launchtest::ScratchDir dir;
    {
        GameWorld first(launchtest::onDataDir(dir.path()));
        launchGame(first.world);
        // The run ends without reaching the background, so the flag stays set.
    }
    GameWorld game(launchtest::onDataDir(dir.path()));
    // The rest of the test depends on the flag having survived the first run.
    ASSERT_TRUE(game.world.prefs().boolForKey("firstscreen_qmo"));
    auto app = launchGame(game.world);
    game.world.wait(1000);

    EXPECT_EQ(launchtest::screens(*app), (std::vector<std::string>{"ViewController", "mainscreen_qmo"}));
    auto& home = launchtest::homeScreen(*app);
    // When the flag is already set as the view loads, the bar is never built, so the six outlets
    // stay empty and the view has no such children.
    EXPECT_FALSE(home.bar || home.rightbarbutton || home.barcoin || home.barcoinlabel || home.barlevel ||
                 home.barlevellabel);
    for (const char* id : {"bar", "rightbarbutton", "barcoin", "barcoinlabel", "barlevel", "barlevellabel"})
        EXPECT_FALSE(home.view()->viewWithIdentifier(id)) << id;

    const auto pushed = topScreen(*app);
    backToHome(*app, game.world);
    EXPECT_EQ(launchtest::screens(*app).size(), 2u);
    // Returning pushes a new puzzle screen and does not bring back the old one.
    EXPECT_NE(topScreen(*app), pushed);
}

TEST(HomeScreen, EachAppearanceRefreshesTheLabelsAndTheFreeCoinsImage) {
    GameWorld game;
    auto app = launchAsReturningPlayer(game.world);
    auto& home = launchtest::homeScreen(*app);
    // Only 0 shows the free coins picture; a negative number counts as non-zero, just like a
    // positive one.
    const std::pair<int, const char*> cases[] = {
        {0, "freecoins.png"}, {1, "invite_Friend.png"}, {-3, "invite_Friend.png"}, {200, "invite_Friend.png"}};
    int extraCoins = 0;
    for (const auto& [fbfreecoins, image] : cases) {
        SCOPED_TRACE(fbfreecoins);
        game.world.prefs().setInteger("fbfreecoins", fbfreecoins);
        // setCoins adds to the balance: from 200, the four rounds give 205, 210, 215 and 220.
        DataManager::DataManagerSharedInstance().setCoins(5);
        extraCoins += 5;
        visitAnotherScreen(*app, game.world);

        // The outlet is a weak pointer, so it has to be locked before use and is empty once the
        // view is gone.
        ASSERT_TRUE(home.freeCoins.lock());
        EXPECT_EQ(imageName(home.freeCoins.lock()->image()), image);
        EXPECT_EQ(home.barcoinlabel->text(), std::to_string(200 + extraCoins));
        // The level label must still be the last subview, and so in front, after the refresh.
        EXPECT_EQ(position(*home.view(), home.barlevellabel), static_cast<std::ptrdiff_t>(home.view()->subviews().size()) - 1);
    }
}

TEST(HomeScreen, OffersOnlyPortraitAndBuildsItsBarAgainWithAReloadedView) {
    GameWorld game;
    auto app = launchAsReturningPlayer(game.world);
    auto& home = launchtest::homeScreen(*app);
    using O = platform::InterfaceOrientation;
    // Upside down counts as portrait; both landscape directions are refused.
    const std::pair<O, bool> cases[] = {
        {O::Portrait, true}, {O::PortraitUpsideDown, true}, {O::LandscapeLeft, false}, {O::LandscapeRight, false}};
    for (const auto& [orientation, allowed] : cases)
        EXPECT_EQ(home.shouldAutorotateToInterfaceOrientation(orientation), allowed);

    // Off screen, the view can be given up; its outlets go with it.
    game.world.tap("playButton_qmo");
    // The puzzle has to cover the home screen before its view can be given up. The controller
    // stays at the bottom of the stack, so the reference home remains valid.
    game.world.wait(1000);
    home.unloadView();
    ASSERT_FALSE(home.isViewLoaded());
    EXPECT_FALSE(home.disclaimerLabe);
    EXPECT_FALSE(home.playButton_qmo);

    backToHome(*app, game.world);
    // Appearing again loads a new view, so the outlets are filled and the bar is attached to the
    // new root.
    ASSERT_TRUE(home.playButton_qmo);
    EXPECT_EQ(home.bar->superview(), home.view().get());
    EXPECT_EQ(home.barcoinlabel->text(), "200");
}
