// Frames drawn in part: the parts of an image worth copying, what a frame's steps say changed,
// and that a window drawn frame after frame in part ends up exactly as when drawn whole.
#include "platform/sdl/SdlCanvas.h"
#include "platform/sdl/SdlText.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DisplayList.h"
#include "platform/ui/Window.h"

#include <SDL.h>

#include <numbers>

#include <gtest/gtest.h>

namespace {

using namespace platform;

// A w x h image whose alpha at (x, y) is alpha(x, y).
template <class Alpha>
PixelBuffer withAlpha(int w, int h, Alpha alpha) {
    PixelBuffer p{w, h, std::vector<unsigned char>(static_cast<std::size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = &p.rgba[static_cast<std::size_t>(y * w + x) * 4];
            px[0] = static_cast<unsigned char>(x * 7), px[1] = static_cast<unsigned char>(y * 5), px[2] = 90;
            px[3] = static_cast<unsigned char>(alpha(x, y));
        }
    return p;
}

TEST(TextureParts, CoverExactlyThePixelsThatShowAndKeepOpaqueApart) {
    struct Case {
        const char* name;
        int w, h;
        std::function<int(int, int)> alpha;
        std::size_t mostParts;
    };
    const std::vector<Case> cases{
        {"all clear", 40, 30, [](int, int) { return 0; }, 0},
        {"all opaque, one part", 45, 37, [](int, int) { return 255; }, 1},
        {"rounded frame with a soft shadow", 100, 80,
         [](int x, int y) {
             if (y >= 74) return 60;                       // shadow along the bottom
             if ((x < 4 || x > 95) && (y < 4 || y > 69)) return 0; // cut corners
             return x < 6 || x > 93 || y < 6 ? 200 : 255;  // soft edge, opaque inside
         },
         12},
        {"a ring with a clear middle", 64, 64,
         [](int x, int y) { return x > 16 && x < 48 && y > 16 && y < 48 ? 0 : 255; }, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelBuffer p = withAlpha(c.w, c.h, c.alpha);
        const auto parts = partsOf(p.rgba.data(), c.w, c.h, c.w * 4);
        EXPECT_LE(parts.size(), c.mostParts);
        std::vector<int> covered(static_cast<std::size_t>(c.w * c.h), 0);
        for (const TexturePart& part : parts)
            for (int y = part.y; y < part.y + part.h; ++y)
                for (int x = part.x; x < part.x + part.w; ++x) {
                    ++covered[static_cast<std::size_t>(y * c.w + x)];
                    if (part.opaque) {
                        ASSERT_EQ(c.alpha(x, y), 255) << x << "," << y;
                    }
                }
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int times = covered[static_cast<std::size_t>(y * c.w + x)];
                ASSERT_LE(times, 1) << "drawn twice at " << x << "," << y;
                if (c.alpha(x, y) != 0) {
                    ASSERT_EQ(times, 1) << "left out at " << x << "," << y;
                }
            }
    }
}

TEST(DisplayList, SaysWhatChangedAndDropsWhatAnOpaqueStepHides) {
    const Rect window{0, 0, 320, 480};
    auto frame = [&](double keyX, bool extra) {
        DisplayList list(window);
        list.fillRect({0, 0, 320, 480}, {}, Color::black(), 1);
        list.fillRect({0, 0, 320, 480}, {}, Color{0.2f, 0.3f, 0.4f, 1}, 1); // hides the black
        list.fillRect({keyX, 100, 20, 20}, {}, Color::white(), 1);
        list.fillRect({200, 300, 40, 40}, {}, Color{1, 0, 0, 0.5f}, 1);
        if (extra) list.fillRoundedRect({10, 400, 50, 30}, 6, {}, Color::white(), 1);
        return list;
    };
    const DisplayList first = frame(10, false);
    EXPECT_EQ(first.steps().size(), 3u);

    const auto unchanged = frame(10, false).changesSince(first);
    ASSERT_TRUE(unchanged);
    EXPECT_TRUE(unchanged->empty());

    // The key moved a little: one area around where it was and where it is.
    const auto moved = frame(30, false).changesSince(first);
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->size(), 1u);
    const Rect area = moved->front();
    EXPECT_LE(area.x, 10);
    EXPECT_GE(area.x + area.width, 50);
    EXPECT_LE(area.y, 100);
    EXPECT_GE(area.y + area.height, 120);
    EXPECT_LT(area.width * area.height, 60 * 40);

    // A step more: just its own area.
    const auto added = frame(10, true).changesSince(first);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->size(), 1u);
    EXPECT_GE(added->front().y + added->front().height, 430);
    EXPECT_LE(added->front().y, 400);

    // Another window size is drawn whole, and so is a frame that changed nearly everywhere.
    EXPECT_FALSE(DisplayList(Rect{0, 0, 320, 568}).changesSince(first));
    DisplayList other(window);
    other.fillRect({0, 0, 320, 480}, {}, Color::white(), 1);
    EXPECT_FALSE(other.changesSince(first));
}

// Two software surfaces showing the same window: one drawn frame after frame in part, as the
// game's window is, the other drawn whole each time. They must never differ.
class PartialFrames : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
        clock->advanceTo(1000);
        std::string error;
        fonts = FontLibrary::open(error);
        ASSERT_TRUE(fonts) << error;
        TextMetrics::install(std::make_shared<TtfTextMetrics>(fonts));
        for (auto& surface : surfaces) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, 2 * 160, 2 * 240, 32, SDL_PIXELFORMAT_RGBA32);
            ASSERT_NE(surface, nullptr);
        }
        partial = std::make_unique<RenderTarget>(SDL_CreateSoftwareRenderer(surfaces[0]), fonts);
        whole = std::make_unique<RenderTarget>(SDL_CreateSoftwareRenderer(surfaces[1]), fonts);
    }
    void TearDown() override {
        partial.reset();
        whole.reset();
        for (auto* surface : surfaces) SDL_FreeSurface(surface);
        RunLoop::main().reset();
    }

    // Draws both at `now` and says where they differ, if anywhere.
    std::string drawBoth(Millis now) {
        drawFrame(*partial, *window, 2, now, FrameArea::Changed);
        drawFrame(*whole, *window, 2, now, FrameArea::Whole);
        SDL_RenderFlush(partial->renderer());
        SDL_RenderFlush(whole->renderer());
        for (int y = 0; y < surfaces[0]->h; ++y) {
            const auto* a = static_cast<const unsigned char*>(surfaces[0]->pixels) + y * surfaces[0]->pitch;
            const auto* b = static_cast<const unsigned char*>(surfaces[1]->pixels) + y * surfaces[1]->pitch;
            for (int x = 0; x < surfaces[0]->w * 4; ++x)
                if (a[x] != b[x]) return "differ at " + std::to_string(x / 4) + "," + std::to_string(y);
        }
        return "";
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<FontLibrary> fonts;
    SDL_Surface* surfaces[2] = {nullptr, nullptr};
    std::unique_ptr<RenderTarget> partial, whole;
    std::shared_ptr<Window> window;
};

TEST_F(PartialFrames, AWindowDrawnInPartMatchesItDrawnWhole) {
    window = std::make_shared<Window>(Rect{0, 0, 160, 240});
    auto backdrop = std::make_shared<ImageView>(Image::fromPixels(withAlpha(64, 96, [](int, int) { return 255; })));
    backdrop->setFrame({0, 0, 160, 240});
    window->addSubview(backdrop);
    auto frame = std::make_shared<ImageView>(
        Image::fromPixels(withAlpha(50, 40, [](int x, int y) { return x < 3 || y < 3 ? 0 : x < 8 ? 128 : 255; })));
    frame->setFrame({20, 30, 50, 40});
    window->addSubview(frame);
    auto label = std::make_shared<Label>();
    label->setFrame({10, 200, 60, 20});
    label->setText("Level 7");
    window->addSubview(label);
    auto key = std::make_shared<Button>();
    key->setImage(Image::fromPixels(withAlpha(30, 30, [](int x, int y) { return (x + y) % 5 ? 255 : 100; })));
    key->setFrame({20, 180, 30, 30});
    window->addSubview(key);

    // The key flies up and turns, as a tapped key does; the label changes under way.
    Animation::begin();
    Animation::setDuration(0.5);
    key->setFrame({110, 40, 20, 20});
    key->setTransform(Transform::rotation(std::numbers::pi));
    Animation::commit();
    const Millis start = RunLoop::main().now();
    EXPECT_EQ(drawBoth(start), "");
    for (Millis t = 16; t <= 560; t += 16) {
        if (t == 256) label->setText("Level 8");
        if (t == 400) frame->setHidden(true);
        ASSERT_EQ(drawBoth(start + t), "") << "at " << t << " ms";
    }
}

} // namespace
