/*
 * Tests buttons, labels, plain views and the activity indicator without a window, by calling their
 * touch and drawing methods directly. Drawing goes to a recording canvas, which keeps the calls in
 * order with their rectangle, colour, alpha and transform, so a test can check what was drawn and
 * in which order. Label tests rely on a text estimate of 0.55 times the font size per character,
 * except where one installs its own metrics. The spinner takes its phase from the run loop's
 * clock, so its test swaps in a manual one.
 */
#include "ImageFixtures.h"
#include "RecordingCanvas.h"
#include "tests/support/TempDir.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Controls.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Reduces a recording to its kinds of call, for checks on drawing order alone.
std::vector<std::string> kinds(const RecordingCanvas& canvas) {
    std::vector<std::string> out;
    for (const auto& call : canvas.calls) out.push_back(call.kind);
    return out;
}

// Draws at full opacity with no offset. Time 0 will do because the views drawn this way are not
// animating.
void draw(const View& view, RecordingCanvas& canvas) { view.drawTree(canvas, Affine{}, 1.0f, 0); }

TEST(ButtonTouches, ATapInsideRunsEveryActionOnceInOrderWithTheSender) {
    auto button = std::make_shared<Button>();
    std::vector<std::string> log;
    // Logging the title from inside the action shows that the highlight is already off when
    // actions run: the log holds \"idle1\", not \"pressed1\".
    button->addTouchUpInside([&](Button& sender) { log.push_back(sender.currentTitle() + "1"); });
    button->addTouchUpInside([&](Button&) { log.push_back("2"); });
    button->setTitle("pressed", ControlState::Highlighted);
    button->setTitle("idle");

    button->touchBegan({1, 1});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->currentTitle(), "pressed");
    button->touchEnded({1, 1}, true);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(log, (std::vector<std::string>{"idle1", "2"}));

    log.clear();
    button->touchBegan({1, 1});
    // The flag says whether the finger was released inside; with false no action runs, the same as
    // after a cancelled touch.
    button->touchEnded({500, 1}, false);
    button->touchBegan({1, 1});
    button->touchCancelled();
    EXPECT_FALSE(button->isHighlighted());
    button->setEnabled(false);
    button->touchBegan({1, 1});
    EXPECT_FALSE(button->isHighlighted());
    // A disabled button ignores the release too, even one reported as inside, so the log stays
    // empty.
    button->touchEnded({1, 1}, true);
    EXPECT_TRUE(log.empty());
}

TEST(ButtonTouches, AnActionThatRemovesTheButtonLetsTheOthersRun) {
    auto parent = std::make_shared<View>();
    std::weak_ptr<Button> weak;
    int later = 0;
    {
        auto button = std::make_shared<Button>();
        weak = button;
        parent->addSubview(button);
        // Empties the action list and detaches the button while the list is being run. The second
        // action must still be called, and with a sender it can read.
        button->addTouchUpInside([](Button& sender) {
            sender.removeAllActions();
            sender.removeFromSuperview();
        });
        button->addTouchUpInside([&](Button& sender) { later += sender.tag() + 1; });
    }
    // The scope above has ended, so the parent holds the last lasting reference. The temporary
    // from lock keeps the button alive until the statement ends, and after that it is gone.
    weak.lock()->sendTouchUpInside();
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(weak.expired());
}

TEST(ButtonStates, TitlesImagesAndColoursFallBackToNormal) {
    testsupport::TempDir folder{"torvanta-ui-views"};
    auto normal = Image::fromFile(writeFile(folder.path() / "A.png", pngHeader(4, 4)));
    auto pressed = Image::fromFile(writeFile(folder.path() / "A-down.png", pngHeader(4, 4)));
    Button button;
    button.setTitle("A");
    button.setImage(normal);
    button.setImage(pressed, ControlState::Highlighted);
    button.setTitleColor(Color::black(), ControlState::Disabled);
    // No title was set for Selected, so the normal one is returned; the disabled image falls back
    // in the same way.
    EXPECT_EQ(button.title(ControlState::Selected), "A");
    EXPECT_EQ(button.image(ControlState::Disabled), normal);
    EXPECT_EQ(button.image(ControlState::Highlighted), pressed);
    EXPECT_EQ(button.backgroundImage(), nullptr);

    nlohmann::json entry;
    button.touchBegan({});
    button.describeContent(entry);
    // The button is highlighted here, yet the description names the normal picture, A.png.
    EXPECT_EQ(entry, (nlohmann::json{{"title", "A"}, {"image", "A.png"}}));

    RecordingCanvas canvas;
    // Disabling brings in the title colour set for that state, while the title text itself still
    // comes from normal.
    button.setEnabled(false);
    button.drawContent(canvas, Affine{}, 1);
    ASSERT_EQ(canvas.ofKind("text").size(), 1u);
    EXPECT_EQ(canvas.ofKind("text")[0].color, Color::black());
}

TEST(ButtonDrawing, LayersBackgroundImageTitleThenHighlightAndGlow) {
    testsupport::TempDir folder{"torvanta-ui-views"};
    Button button;
    button.setFrame({0, 0, 80, 40});
    button.setBackgroundImage(Image::fromFile(writeFile(folder.path() / "bg.png", pngHeader(2, 2))));
    button.setImage(Image::fromFile(writeFile(folder.path() / "key.png", pngHeader(2, 2))));
    button.setTitle("Go");

    RecordingCanvas plain;
    button.drawContent(plain, Affine{}, 1);
    EXPECT_EQ(kinds(plain), (std::vector<std::string>{"image", "image", "text"}));
    EXPECT_EQ(plain.calls[0].detail, "bg.png");
    // The 2 by 2 picture is stretched over the whole button.
    EXPECT_EQ(plain.calls[1].rect, (Rect{0, 0, 80, 40}));
    EXPECT_EQ(plain.calls[2].color, Color::white());
    EXPECT_EQ(plain.calls[2].windowCentre(), (Point{40, 20}));

    button.touchBegan({});
    RecordingCanvas highlighted;
    button.drawContent(highlighted, Affine{}, 1);
    EXPECT_EQ(highlighted.ofKind("rounded").size(), 1u);

    button.setShowsTouchWhenHighlighted(true);
    RecordingCanvas glowing;
    button.drawContent(glowing, Affine{}, 1);
    const auto discs = glowing.ofKind("rounded");
    // Makes sure there is something to loop over: highlighting alone gave one rounded shape, and
    // the glow adds more. The loop leaves out the first and checks that the rest are centred on
    // the button.
    ASSERT_GT(discs.size(), 1u);
    for (std::size_t i = 1; i < discs.size(); ++i) EXPECT_EQ(discs[i].windowCentre(), (Point{40, 20}));
}

// The table rows fill these fields by position, so reordering them changes what the rows mean.
struct FitCase {
    const char* text;
    double size, minimum, width;
    bool shrink;
    int lines;
    double expected;
};

TEST(LabelFitting, ShrinksToTheWidthDownToTheMinimum) {
    // The estimate gives 0.55 x size per character.
    const FitCase cases[] = {
        {"12345", 30, 20, 100, true, 1, 30},   // fits as it is
        {"12345", 30, 20, 60, true, 1, 21.5},  // 60 / 2.75 = 21.8, in half points
        {"12345", 30, 20, 30, true, 1, 20},    // would need 10.9: held at the minimum
        {"12345", 30, 20, 30, false, 1, 30},   // shrinking off
        {"12345", 30, 20, 30, true, 0, 30},    // multi-line text wraps instead
        {"ÄÖÜ", 20, 8, 33, true, 1, 20},       // counted in characters, not bytes
        {"12345", 30, 0, 11, true, 1, 4},      // no minimum: shrinks as far as needed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        Label label;
        label.setFrame({0, 0, c.width, 40});
        label.setText(c.text);
        label.setBoldSystemFont(c.size);
        label.setMinimumFontSize(c.minimum);
        label.setAdjustsFontSizeToFitWidth(c.shrink);
        label.setNumberOfLines(c.lines);
        // Five characters need 2.75 times the font size, so a width of 11 gives size 4. The three
        // accented letters need 3 x 0.55 x 20 = 33 and just fit; counting their six UTF-8 bytes
        // would have shrunk them.
        EXPECT_DOUBLE_EQ(label.fittedFontSize(), c.expected);
    }
}

TEST(LabelFitting, UsesTheInstalledMetrics) {
    // Makes a character as wide as the font size, so five of them fit 50 points at size 10.
    struct Wide final : TextMetrics {
        Size measure(const std::string& text, const Font& font) override {
            return {static_cast<double>(text.size()) * font.size, font.size};
        }
    };
    Label label;
    label.setFrame({0, 0, 50, 20});
    label.setText("12345");
    label.setSystemFont(20);
    label.setAdjustsFontSizeToFitWidth(true);
    TextMetrics::install(std::make_shared<Wide>());
    EXPECT_DOUBLE_EQ(label.fittedFontSize(), 10);
    // Metrics are shared by all labels, so the estimate is put back. It then gives 50 / 2.75 =
    // 18.18, rounded down to 18 in half point steps.
    TextMetrics::install(nullptr);
    EXPECT_DOUBLE_EQ(label.fittedFontSize(), 18);
}

// A line count of 0 means no limit.
struct WrapCase {
    const char* text;
    double width;
    int lines;
    std::vector<std::string> expected;
};

TEST(LabelDrawing, WrapsWordsAndCentresTheBlockVertically) {
    const WrapCase cases[] = {
        {"one two three", 40, 0, {"one two", "three"}},    // a character is 5.5 points wide
        {"one two three", 40, 1, {"one two three"}},
        {"one two three", 200, 0, {"one two three"}},
        {"abcdefghij", 22, 0, {"abcd", "efgh", "ij"}},      // a word wider than the line is broken
        {"abcdefghij", 22, 2, {"abcd", "efgh"}},
        {"first\nsecond", 200, 0, {"first", "second"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label label;
        label.setFrame({0, 0, c.width, 100});
        label.setSystemFont(10);
        label.setNumberOfLines(c.lines);
        label.setText(c.text);
        RecordingCanvas canvas;
        label.drawContent(canvas, Affine{}, 1);
        std::vector<std::string> texts;
        for (const auto& call : canvas.calls) texts.push_back(call.detail);
        // At 5.5 points a character, 40 points hold seven, so \"one two\" (38.5) fits and the next
        // word wraps. With a limit of two lines, the \"ij\" left over from the broken word is not
        // drawn.
        EXPECT_EQ(texts, c.expected);
        // Lines are 12 points apart at size 10. Two of them take 24 of the 100 points, so they
        // start at 38 and 50.
        const double top = (100 - 12.0 * static_cast<double>(c.expected.size())) / 2;
        for (std::size_t i = 0; i < canvas.calls.size(); ++i)
            EXPECT_DOUBLE_EQ(canvas.calls[i].rect.y, top + 12.0 * static_cast<double>(i));
    }
}

TEST(ViewDrawing, DrawsBackgroundContentThenSubviewsSkippingHiddenAndMultiplyingAlpha) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    root->setBackgroundColor(Color::black());
    root->setAlpha(0.5);
    auto label = std::make_shared<Label>();
    label->setFrame({10, 10, 100, 20});
    label->setText("Hi");
    label->setAlpha(0.5);
    auto hidden = std::make_shared<Label>();
    hidden->setText("secret");
    hidden->setHidden(true);
    auto picture = std::make_shared<ImageView>(Image::fromPixels({1, 1, {0, 0, 0, 255}}));
    picture->setFrame({0, 100, 50, 50});
    root->addSubview(label);
    root->addSubview(hidden);
    root->addSubview(picture);

    RecordingCanvas canvas;
    draw(*root, canvas);
    // The two rectangles are the backgrounds of the root and the label. The hidden label leaves no
    // trace, neither background nor text.
    EXPECT_EQ(kinds(canvas), (std::vector<std::string>{"rect", "rect", "text", "image"}));
    EXPECT_FLOAT_EQ(canvas.calls[0].alpha, 0.5f);
    EXPECT_EQ(canvas.calls[1].color, Color::white()); // a label's own background
    // The label's 0.5 is multiplied by its parent's 0.5.
    EXPECT_FLOAT_EQ(canvas.calls[2].alpha, 0.25f);
    // The call's rectangle stays in the picture's own coordinates; its place at y 100 comes from
    // the transform, so the corner (50, 50) lands at (50, 150).
    EXPECT_EQ(canvas.calls[3].toWindow.apply({50, 50}), (Point{50, 150}));
    EXPECT_EQ(canvas.calls[3].rect, (Rect{0, 0, 50, 50}));
}

TEST(ActivityIndicatorDrawing, SpinsTwelveSpokesOnlyWhileAnimating) {
    auto clock = std::make_shared<ManualClock>();
    // There is no fixture here, so the test sets up the shared run loop itself and resets it again
    // at the end.
    RunLoop::main().reset();
    RunLoop::main().setClock(clock);
    ActivityIndicator spinner;
    RecordingCanvas stopped;
    spinner.drawContent(stopped, Affine{}, 1);
    EXPECT_TRUE(stopped.calls.empty());

    spinner.startAnimating();
    // Finds where the most opaque of the twelve spokes sits, which stands for the spinner's
    // current angle.
    auto brightest = [&] {
        RecordingCanvas canvas;
        spinner.drawContent(canvas, Affine{}, 1);
        EXPECT_EQ(canvas.calls.size(), 12u);
        std::size_t best = 0;
        for (std::size_t i = 0; i < canvas.calls.size(); ++i)
            if (canvas.calls[i].alpha > canvas.calls[best].alpha) best = i;
        return canvas.calls[best].windowCentre();
    };
    const Point first = brightest();
    clock->advanceBy(250);
    const Point quarter = brightest();
    EXPECT_NE(first, quarter);
    // Together with the 250 ms before, this makes a full second, after which the bright spoke is
    // back where it started.
    clock->advanceBy(750);
    EXPECT_NEAR(brightest().x, first.x, 1e-9);
    RunLoop::main().reset();
}

} // namespace
