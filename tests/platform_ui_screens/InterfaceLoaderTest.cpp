/*
 * Checks how a JSON interface description becomes a view tree wired to a ViewController. The
 * Loader fixture writes a small resource folder and makes it the main Bundle; a Fixture screen
 * registers its outlets and actions by name, and its first view() call loads the file and connects
 * them. The fault tests skip the folder lookup and hand their text straight to buildInterface. The
 * main Bundle, the image cache and the device idiom are shared by the whole process, so setup and
 * cleanup order matters.
 */
#include "ScreenWorld.h"
#include "tests/support/TempDir.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Controls.h"
#include "platform/ui/InterfaceLoader.h"

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// A screen with the members an interface file connects to.
class Fixture : public ViewController {
public:
    // Registers the names while the screen is being built, because loading matches the file's
    // "outlet" and "action" entries against them later. The panel goes through a weak outlet, so
    // the view tree and not the screen keeps it alive.
    explicit Fixture(std::string nib = "Fixture") : ViewController(std::move(nib)) {
        outlet("caption", caption);
        outlet("play", play);
        weakOutlet("panel", panel);
        // Holds the screen by raw pointer, so this must not run once the screen is gone.
        action("play:", [this](View* sender) { senders.push_back(sender); });
    }
    void viewDidLoad() override { ++loads; }
    std::shared_ptr<Label> caption;
    std::shared_ptr<Button> play;
    std::weak_ptr<View> panel;
    // Kept only to compare identity with the control that was touched; these pointers own nothing.
    std::vector<View*> senders;
    int loads = 0;
};

// Several entries are there for one check each. The caption has an outlet but no "id", the image
// is named once with its extension and once without, and two buttons ask for "invite:", which
// Fixture does not register, so that repeated logging would show up.
const char* kFixture = R"({"view": {"class": "View", "frame": [0, 0, 320, 460], "background": "#203040",
  "subviews": [
    {"class": "ImageView", "frame": [0, 0, 320, 460], "image": "dot.png", "id": "backdrop", "tag": 7},
    {"class": "Label", "frame": [10, 20, 300, 40], "outlet": "caption", "text": "The word was",
     "textColor": "#ffffff", "fontSize": 18, "bold": true, "align": "center", "lines": 2, "minFontSize": 9},
    {"class": "View", "frame": [0, 300, 320, 160], "outlet": "panel", "hidden": true, "alpha": 0.5,
     "interaction": false, "subviews": [
       {"class": "ActivityIndicator", "frame": [10, 10, 37, 37], "id": "spinner"}]},
    {"class": "Button", "frame": [60, 380, 200, 50], "outlet": "play", "action": "play:", "title": "Play",
     "fontSize": 20, "bold": false, "glow": true, "backgroundImage": "dot"},
    {"class": "Button", "frame": [0, 0, 40, 40], "id": "later", "action": "invite:"},
    {"class": "Button", "frame": [40, 0, 40, 40], "id": "later2", "action": "invite:"}
  ]}})";

// A throw-away resource folder as the main bundle.
class Loader : public ScreenWorld {
protected:
    void SetUp() override {
        root = testsupport::makeTempDir("torvanta-interfaces");
        fs::create_directories(root / "interfaces");
        fs::create_directories(root / "images");
        write("interfaces/Fixture.json", kFixture);
        writePng("images/dot.png");
        // Installed last, when the folder already holds its files.
        Bundle::setMain(std::make_shared<Bundle>(root));
    }
    void TearDown() override {
        // The cached images and the main Bundle outlive the test. Both are put back before the
        // folder is deleted, so that a later test does not get an image or a root from a folder
        // that no longer exists.
        Image::clearCache();
        Bundle::setMain(std::make_shared<Bundle>(Bundle::defaultResourceRoot()));
        fs::remove_all(root);
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the caller builds a Bundle or a screen on it.
    void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    // A PNG whose header says 2 x 2 pixels.
    void writePng(const std::string& name) {
        const unsigned char bytes[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                       0, 0, 0, 2, 0, 0, 0, 2, 8, 6, 0, 0, 0, 0x72, 0xB6, 0x0D, 0x24};
        // Opened as binary because the data holds line-feed bytes, which text mode would change on
        // some platforms.
        std::ofstream(root / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    fs::path root;
};

TEST_F(Loader, BuildsTheTreeAndConnectsOutletsWhenTheViewIsFirstUsed) {
    auto screen = std::make_shared<Fixture>();
    // Creating the screen loads nothing; the view() call below does.
    EXPECT_FALSE(screen->isViewLoaded());
    auto view = screen->view();
    // A second call must hand back the view already built, so viewDidLoad still counts one run.
    screen->view();
    EXPECT_EQ(screen->loads, 1);
    EXPECT_EQ(view->frame(), (Rect{0, 0, 320, 460}));
    EXPECT_EQ(view->backgroundColor(), Color::fromHex("#203040"));
    // Only direct children count here. The spinner sits inside the panel and is not among the six.
    ASSERT_EQ(view->subviews().size(), 6u);

    const auto backdrop = std::dynamic_pointer_cast<ImageView>(view->viewWithTag(7));
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->identifier(), "backdrop");
    ASSERT_TRUE(backdrop->image());
    EXPECT_EQ(backdrop->image()->pixelWidth(), 2);

    ASSERT_TRUE(screen->caption);
    // The file gives this label no "id", so its identifier is taken from the outlet name.
    EXPECT_EQ(screen->caption->identifier(), "caption");
    EXPECT_EQ(screen->caption->text(), "The word was");
    EXPECT_EQ(screen->caption->textColor(), Color::white());
    EXPECT_EQ(screen->caption->font().size, 18);
    EXPECT_TRUE(screen->caption->font().bold);
    EXPECT_EQ(screen->caption->textAlignment(), TextAlignment::Center);
    EXPECT_EQ(screen->caption->numberOfLines(), 2);
    // The file has no separate switch for shrinking text: giving "minFontSize" turns it on as well
    // as setting the limit of 9.
    EXPECT_TRUE(screen->caption->adjustsFontSizeToFitWidth());
    EXPECT_EQ(screen->caption->minimumFontSize(), 9);
    // No "background" is given for the label, so it stays clear.
    EXPECT_EQ(screen->caption->backgroundColor(), Color::clear());

    // Locking works because the tree held by the local view owns the panel.
    const auto panel = screen->panel.lock();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->alpha(), 0.5);
    EXPECT_FALSE(panel->userInteractionEnabled());
    EXPECT_TRUE(std::dynamic_pointer_cast<ActivityIndicator>(panel->viewWithIdentifier("spinner")));

    ASSERT_TRUE(screen->play);
    EXPECT_EQ(screen->play->title(), "Play");
    EXPECT_EQ(screen->play->titleFont().size, 20);
    EXPECT_FALSE(screen->play->titleFont().bold);
    EXPECT_TRUE(screen->play->showsTouchWhenHighlighted());
    EXPECT_TRUE(screen->play->backgroundImage());
}

TEST_F(Loader, ActionsReachTheScreenWhileItLivesAndUnknownOnesAreLoggedOnce) {
    auto screen = std::make_shared<Fixture>();
    auto view = screen->view();
    screen->play->sendTouchUpInside();
    EXPECT_EQ(screen->senders, std::vector<View*>{screen->play.get()});

    // Two buttons name the missing action, yet there is one line, and loading carries on.
    EXPECT_EQ(logLines, Strings{"Fixture.json: no action invite:"});
    // The button itself is still built; it just has no action attached.
    EXPECT_EQ(std::dynamic_pointer_cast<Button>(view->viewWithIdentifier("later"))->actionCount(), 0u);

    // A control kept past its screen does nothing.
    auto play = screen->play;
    // The local pointer keeps the button alive while the screen goes. Its action captured the
    // screen by raw pointer, so the touch below must be dropped before it gets that far.
    screen.reset();
    play->sendTouchUpInside();
}

TEST_F(Loader, ATabletTakesItsOwnFileWhenThereIsOne) {
    // The width tells the two files apart: 768 comes from this one, 320 from the ordinary one.
    write("interfaces/Fixture~ipad.json", R"({"view": {"class": "View", "frame": [0, 0, 768, 1004]}})");
    Bundle::setMain(std::make_shared<Bundle>(root));
    struct Case { UserInterfaceIdiom idiom; bool withTabletFile; double width; };
    // The row without the tablet file must come last, because its file is deleted and not written
    // again. It shows that a tablet falls back to the ordinary file.
    const Case cases[] = {
        {UserInterfaceIdiom::Pad, true, 768},
        {UserInterfaceIdiom::Phone, true, 320},
        {UserInterfaceIdiom::Pad, false, 320},
    };
    for (const auto& c : cases) {
        if (!c.withTabletFile) {
            fs::remove(root / "interfaces/Fixture~ipad.json");
            // A new Bundle is installed after each change to the folder, so the lookup does not
            // rest on one made before the change.
            Bundle::setMain(std::make_shared<Bundle>(root));
        }
        Device::setIdiom(c.idiom);
        // A new screen for each case, since a screen that has loaded its view would not read a
        // file again.
        auto screen = std::make_shared<Fixture>();
        EXPECT_EQ(screen->view()->frame().width, c.width);
    }
}

TEST_F(Loader, FaultsInAFileNameTheFileAndTheFault) {
    struct Case { std::string text, fault; };
    // Each text is meant to fail for one reason, and the second string is the part of the message
    // that names it. The nested case also expects the path of the bad element, "view.subviews[0]",
    // and not just the file.
    const Case cases[] = {
        {R"({"view": {"class": "Slider", "frame": [0, 0, 1, 1]}})", "unknown class \"Slider\""},
        {R"({"view": {"class": "View", "frame": [0, 0, 1]}})", "bad frame"},
        {R"({"view": {"class": "View", "frame": [0, 0, "wide", 1]}})", "bad frame"},
        {R"({"view": {"class": "View", "frame": [0, 0, -5, 1]}})", "bad frame"},
        {R"({"view": {"class": "View"}})", "no \"frame\""},
        {R"({"view": {"class": "View", "frame": [0, 0, 1, 1], "outlet": "nosuch"}})", "unknown outlet \"nosuch\""},
        {R"({"view": {"class": "View", "frame": [0, 0, 1, 1], "outlet": "caption"}})", "outlet \"caption\" cannot hold"},
        {R"({"view": {"class": "Label", "frame": [0, 0, 1, 1], "action": "play:"}})", "\"action\" on a Label"},
        {R"({"view": {"class": "View", "frame": [0, 0, 1, 1], "background": "red"}})", "\"background\" must be"},
        {R"({"view": {"class": "View", "frame": [0, 0, 1, 1], "tag": "seven"}})", "\"tag\" must be"},
        {R"({"view": {"class": "Label", "frame": [0, 0, 1, 1], "align": "middle"}})", "bad \"align\""},
        {R"({"view": {"class": "View", "frame": [0, 0, 1, 1], "subviews": {}}})", "\"subviews\" must be an array"},
        {R"({"view": {"class": "View", "frame": [0, 0, 1, 1], "subviews": [{"class": "Nope", "frame": [0,0,1,1]}]}})",
         "view.subviews[0]: unknown class"},
        {R"({"screen": {}})", "want an object with \"view\""},
        {R"({"view": )", "not valid JSON"},
    };
    for (const auto& c : cases) {
        // Built anew for each case so that nothing connected before an earlier failure carries
        // over.
        Fixture owner;
        try {
            buildInterface(c.text, owner, "Broken.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // A search from the end limited to position 0 matches only a prefix, so the file name
            // has to open the message.
            EXPECT_EQ(message.rfind("Broken.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}

TEST_F(Loader, AMissingFileIsNamed) {
    auto screen = std::make_shared<ViewController>("Missing");
    try {
        screen->view();
        FAIL() << "loaded a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Missing.json"), std::string::npos);
    }
    // A failed load must leave the screen unloaded, not holding a partly built view.
    EXPECT_FALSE(screen->isViewLoaded());
}

TEST_F(Loader, DeeplyNestedControlsAreRefused) {
    std::string text = R"({"class": "View", "frame": [0, 0, 1, 1]})";
    // Each pass wraps the text so far in one more view, which gives 201 nested levels after 200
    // passes. The test fixes only that this depth is refused, not where the limit lies.
    for (int i = 0; i < 200; ++i) text = R"({"class": "View", "frame": [0, 0, 1, 1], "subviews": [)" + text + "]}";
    Fixture owner;
    EXPECT_THROW(buildInterface(R"({"view": )" + text + "}", owner, "Deep.json"), std::runtime_error);
}

// Runs on the bare ScreenWorld, as no resource folder is needed when the controller is given no
// interface name. A new controller is made for each size because the frame is taken when its view
// is created.
TEST_F(ScreenWorld, AScreenWithNoInterfaceFileGetsAPlainViewOfTheScreensSize) {
    for (const Rect bounds : {Rect{0, 0, 320, 568}, Rect{0, 0, 768, 1024}}) {
        Screen::setMainBounds(bounds);
        auto screen = std::make_shared<ViewController>();
        EXPECT_STREQ(screen->view()->className(), "View");
        EXPECT_EQ(screen->view()->frame(), bounds);
    }
}

} // namespace
