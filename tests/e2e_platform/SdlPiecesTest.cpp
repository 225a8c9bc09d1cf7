// The SDL backend's pieces on their own, with no display: the codec, the text metrics, and the
// canvas drawing onto a software renderer.
#include "platform/sdl/SdlCanvas.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/sdl/SdlText.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Image.h"

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::Affine;
using platform::Color;
using platform::PixelBuffer;

// Exercises the codec, the font metrics and the canvas inside the test process, with no window.
// The codec tests push a generated checkerboard through PNG and JPEG and feed in broken files.
// SdlText opens the fonts for each test, and SdlCanvasTest adds an in-memory surface, a software
// renderer on it and a render target. A canvas test draws through an SdlCanvas and reads the
// result back from the surface with at(). Colours are compared exactly for opaque fills and within
// a tolerance where blending or lossy coding changes them.
PixelBuffer checkerboard(int w, int h) {
    PixelBuffer p{w, h, std::vector<unsigned char>(static_cast<std::size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = &p.rgba[static_cast<std::size_t>(y * w + x) * 4];
            // Integer division makes squares of eight pixels: (4, 4) gives 0 + 0 and is on, (12,
            // 4) gives 1 + 0 and is off.
            const bool on = (x / 8 + y / 8) % 2 == 0;
            // Red and blue trade places between squares and green climbs from left to right, so
            // swapped channels, mirrored rows or shifted columns change the bytes. In a 48 pixel
            // row, x = 24 gets green 127.
            px[0] = on ? 250 : 10, px[1] = static_cast<unsigned char>(x * 255 / w), px[2] = on ? 10 : 250, px[3] = 255;
        }
    return p;
}

TEST(SdlImageCodec, PngRoundTripsExactlyInMemoryAndOnDisk) {
    platform::SdlImageCodec codec;
    const PixelBuffer original = checkerboard(48, 32);
    // The process id keeps test programs running at the same time from writing the same file.
    const fs::path file = fs::temp_directory_path() / ("torvanta-codec-" + std::to_string(::getpid()) + ".png");

    ASSERT_TRUE(codec.savePng(original, file));
    const auto fromDisk = codec.decode(file);
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->width, 48);
    EXPECT_EQ(fromDisk->height, 32);
    // PNG is lossless, so the bytes must match exactly, alpha included.
    EXPECT_EQ(fromDisk->rgba, original.rgba);

    const auto bytes = codec.encodePng(original);
    ASSERT_TRUE(bytes);
    // This replaces the file savePng wrote, so the next decode reads what encodePng produced. The
    // temporary stream closes the file at the end of the statement.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<std::streamsize>(bytes->size()));
    EXPECT_EQ(codec.decode(file)->rgba, original.rgba);
    fs::remove(file);
}

TEST(SdlImageCodec, JpegEncodesCloseToTheOriginal) {
    platform::SdlImageCodec codec;
    const PixelBuffer original = checkerboard(64, 64);
    const auto bytes = codec.encodeJpeg(original, 90);
    ASSERT_TRUE(bytes);
    ASSERT_GT(bytes->size(), 2u);
    // A JPEG stream begins with the start-of-image marker FF D8; the size check above makes both
    // reads valid.
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8);

    const fs::path file = fs::temp_directory_path() / ("torvanta-codec-" + std::to_string(::getpid()) + ".jpg");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<std::streamsize>(bytes->size()));
    const auto decoded = codec.decode(file);
    fs::remove(file);
    ASSERT_TRUE(decoded);
    // JPEG stores no alpha, so equal sizes show that the decoder still gives four bytes a pixel.
    ASSERT_EQ(decoded->rgba.size(), original.rgba.size());
    // The middle of a square keeps its colour within JPEG's loss.
    const std::size_t centre = (static_cast<std::size_t>(4 * 64 + 4)) * 4;
    // Pixel (4, 4) is number 260 and starts at byte 1040. It lies in an "on" square, so red should
    // be near 250 and blue, two bytes on, near 10.
    EXPECT_NEAR(decoded->rgba[centre], original.rgba[centre], 24);
    EXPECT_NEAR(decoded->rgba[centre + 2], original.rgba[centre + 2], 24);
}

TEST(SdlImageCodec, BadInputGivesNothingInsteadOfACrash) {
    platform::SdlImageCodec codec;
    const fs::path file = fs::temp_directory_path() / ("torvanta-bad-" + std::to_string(::getpid()) + ".png");
    // The signature is a real PNG's, so the decoder has to fail on the contents and not on the
    // file type.
    std::ofstream(file) << "\x89PNG\r\n\x1a\n but then nothing sensible";
    EXPECT_FALSE(codec.decode(file));
    EXPECT_FALSE(codec.decode(file.string() + ".missing"));
    // A JPEG that stops after its start, and one whose frame claims an absurd size.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "\xFF\xD8\xFF\xE0 nothing more";
    EXPECT_FALSE(codec.decode(file));
    const unsigned char huge[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 8, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 0x11, 0};
    // write() with an explicit size is needed because the array holds zero bytes, at which
    // streaming it as a C string would stop.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(huge), sizeof huge);
    EXPECT_FALSE(codec.decode(file));
    fs::remove(file);
    EXPECT_FALSE(codec.savePng(checkerboard(4, 4), "/no/such/folder/x.png"));
    // A 4 by 4 picture needs 64 bytes and this one has none; encoding it by its stated size would
    // read past the buffer.
    EXPECT_FALSE(codec.encodePng(PixelBuffer{4, 4, {}})) << "too few pixels for the size";
}

// The game's own art and pictures decoded on several threads at once come out as they do one
// at a time on the main thread.
TEST(SdlImageCodec, DecodesTheShippedImagesAlikeOnManyThreads) {
    auto codec = std::make_shared<platform::SdlImageCodec>();
    const fs::path root = platform::Bundle::defaultResourceRoot();
    const std::vector<fs::path> files{root / "images" / "bg-puzzle.jpg", root / "images" / "frst-pic.png",
                                      root / "images" / "logo.png",      root / "keys" / "a.png",
                                      root / "pictures" / "cat1.jpg",     root / "pictures" / "cat2.jpg"};
    // The codec is installed for the whole process and has to be in place before the images are
    // asked for.
    platform::ImageCodec::install(codec);
    platform::Image::setDecodingAhead(true);
    std::vector<std::shared_ptr<platform::Image>> ahead;
    // Three rounds over six files ask for eighteen images, enough to keep several decodes going
    // together.
    for (int round = 0; round < 3; ++round)
        for (const auto& file : files) ahead.push_back(platform::Image::fromFile(file));
    platform::Image::setDecodingAhead(false);
    for (std::size_t i = 0; i < ahead.size(); ++i) {
        SCOPED_TRACE(files[i % files.size()].string());
        ASSERT_NE(ahead[i], nullptr);
        // A direct decode on this thread is the reference. The remainder maps the list back to its
        // file: image 7 is from files[1].
        const auto once = codec->decode(files[i % files.size()]);
        ASSERT_TRUE(once);
        const PixelBuffer* pixels = ahead[i]->pixels();
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->width, once->width);
        EXPECT_EQ(pixels->height, once->height);
        EXPECT_TRUE(pixels->rgba == once->rgba);
    }
    // Uninstalling keeps this test's codec from reaching tests that run later in the same process.
    platform::ImageCodec::install(nullptr);
}

// Opens the fonts anew for each test. The fatal assertion in SetUp keeps the test body from
// running without them and reports the library's own error text.
class SdlText : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        fonts = platform::FontLibrary::open(error);
        ASSERT_TRUE(fonts) << error;
    }
    std::shared_ptr<platform::FontLibrary> fonts;
};

TEST_F(SdlText, MeasuresAccentedAndCyrillicTextInPoints) {
    platform::TtfTextMetrics metrics(fonts);
    const auto latin = metrics.measure("Torvanta", {17, false});
    EXPECT_GT(latin.width, 50);
    EXPECT_LT(latin.width, 100);
    // About 19.7 points, with room for rounding to whole pixels.
    EXPECT_NEAR(latin.height, 17 * 1.16, 3);

    const auto twice = metrics.measure("Torvanta", {34, false});
    // Doubling the size should double the width; a tenth is allowed because glyph advances need
    // not scale exactly.
    EXPECT_NEAR(twice.width, 2 * latin.width, 0.1 * latin.width);
    EXPECT_GT(metrics.measure("Torvanta", {17, true}).width, latin.width);
    // Every letter of these has a glyph of its own width.
    EXPECT_GT(metrics.measure("ПРИВЕТ", {17, false}).width, 5 * 8);
    // Both strings share d and j, so the first is wider only if the accented letters are measured
    // too.
    EXPECT_GT(metrics.measure("déjà", {17, false}).width, metrics.measure("dj", {17, false}).width);
    EXPECT_EQ(metrics.measure("", {17, false}).width, 0);
}

// A canvas drawing onto a 200x200 software surface, cleared black.
class SdlCanvasTest : public SdlText {
protected:
    // C++ does not chain overridden methods, so the base SetUp has to be called here, before the
    // fonts are handed to the render target.
    void SetUp() override {
        SdlText::SetUp();
        // RGBA32 means red, green, blue, alpha in memory order on any byte order, which at()
        // relies on.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        target = std::make_unique<platform::RenderTarget>(renderer, fonts);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    void TearDown() override {
        // The renderer draws into the surface's memory, so the target goes first and the surface
        // is freed last. TearDown also runs after a failed SetUp, when either may still be null.
        target.reset();
        if (surface) SDL_FreeSurface(surface);
    }
    std::vector<int> at(int x, int y) {
        // SDL may queue drawing commands, so they are flushed before the surface's memory is read.
        // Rows are stepped by pitch, the surface's real row length in bytes, and alpha is left
        // out.
        SDL_RenderFlush(target->renderer());
        const auto* p = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Maps (x, y) to (tx - y, ty + x): with a shift of (100, 100), the point (40, 10) lands on
    // (90, 140).
    static Affine turnedQuarter(double tx, double ty) { return {0, 1, -1, 0, tx, ty}; }

    SDL_Surface* surface = nullptr;
    std::unique_ptr<platform::RenderTarget> target;
    const std::vector<int> black{0, 0, 0};
    const std::vector<int> red{255, 0, 0};
};

TEST_F(SdlCanvasTest, RectanglesFollowTheTransform) {
    platform::SdlCanvas canvas(*target, 1.0);
    canvas.fillRect({10, 10, 20, 20}, {}, Color{1, 0, 0, 1}, 1);
    EXPECT_EQ(at(15, 15), red);
    EXPECT_EQ(at(5, 5), black);
    // The rectangle covers x from 10 up to 30, so 31 is just outside.
    EXPECT_EQ(at(31, 15), black);

    // A quarter turn: the rectangle's width runs down the window from (100, 100).
    canvas.fillRect({0, 0, 40, 10}, turnedQuarter(100, 100), Color{1, 0, 0, 1}, 1);
    EXPECT_EQ(at(95, 130), red);
    // This point would be red if the rectangle had been moved but not turned.
    EXPECT_EQ(at(120, 105), black);

    // Half transparent over black.
    canvas.fillRect({150, 150, 20, 20}, {}, Color{1, 1, 1, 1}, 0.5f);
    EXPECT_NEAR(at(160, 160)[0], 128, 2);
}

// A dimming layer (an alert's, a sheet's backdrop) darkens what is under it and keeps its
// colour; it must neither replace it nor wash it towards grey.
TEST_F(SdlCanvasTest, HalfTransparentFillsDarkenWhatIsUnder) {
    platform::SdlCanvas canvas(*target, 1.0);
    canvas.fillRect({0, 0, 100, 100}, {}, Color{0.2f, 0.8f, 0.4f, 1}, 1);
    canvas.fillRect({0, 0, 100, 100}, {}, Color{0, 0, 0, 0.5f}, 1);
    const auto dimmed = at(50, 50);
    // Half of each channel is left: 0.2 * 255 / 2 is 25.5, and green and blue come to 102 and 51.
    EXPECT_NEAR(dimmed[0], 26, 3);
    EXPECT_NEAR(dimmed[1], 102, 3);
    EXPECT_NEAR(dimmed[2], 51, 3);
    // The view's own alpha counts as the colour's, for rounded fills too.
    canvas.fillRect({100, 0, 100, 100}, {}, Color{1, 1, 1, 1}, 1);
    canvas.fillRoundedRect({100, 0, 100, 100}, 10, {}, Color{0, 0, 0, 1}, 0.25f);
    // A quarter of black over white leaves 255 * 0.75, about 191. The point is far from the
    // rounded corners.
    EXPECT_NEAR(at(150, 50)[0], 191, 3);
}

TEST_F(SdlCanvasTest, PixelScaleAndRoundedCorners) {
    platform::SdlCanvas canvas(*target, 2.0);
    // At two pixels a point the square covers pixels 20 to 120 with a corner radius of 20. The
    // corner's circle is centred on (40, 40), and (22, 22) is about 25 pixels from it, so it stays
    // black.
    canvas.fillRoundedRect({10, 10, 50, 50}, 10, {}, Color{1, 0, 0, 1}, 1);
    EXPECT_EQ(at(70, 70), red);   // the middle, in pixels
    EXPECT_EQ(at(70, 21), red);   // the straight top edge
    EXPECT_EQ(at(22, 22), black); // cut off by the corner's curve
    EXPECT_EQ(at(121, 70), black);
}

TEST_F(SdlCanvasTest, ImagesAreScaledAndTurnedWithTheirView) {
    // Left half red, right half blue.
    PixelBuffer pixels{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    auto image = platform::Image::fromPixels(pixels);
    platform::SdlCanvas canvas(*target, 1.0);
    // Each source pixel is stretched over 40 columns. The samples sit near the ends, away from the
    // middle, where scaling may mix the two colours.
    canvas.drawImage(*image, {0, 0, 80, 20}, {}, 1);
    EXPECT_EQ(at(5, 10), red);
    EXPECT_EQ(at(75, 10), (std::vector<int>{0, 0, 255}));

    // Turned a quarter: the image's left end is at the top.
    canvas.drawImage(*image, {0, 0, 80, 20}, turnedQuarter(150, 100), 1);
    // The turned image covers x from 130 to 150 and y from 100 to 180, red in the upper half and
    // blue in the lower.
    EXPECT_EQ(at(140, 105), red);
    EXPECT_EQ(at(140, 175), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(at(160, 140), black);
}

TEST_F(SdlCanvasTest, TextIsDrawnInsideItsRectangleAsAligned) {
    platform::SdlCanvas canvas(*target, 1.0);
    // Counts lit pixels by the red channel alone, which serves both the white and the red text;
    // the upper bounds are exclusive.
    auto litIn = [&](int x0, int x1, int y0, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) lit += at(x, y)[0] > 128;
        return lit;
    };
    canvas.drawText("Жé", {20, true}, Color::white(), {0, 0, 200, 30}, platform::TextAlignment::Right, {}, 1);
    EXPECT_GT(litIn(150, 200, 0, 30), 40);
    EXPECT_EQ(litIn(0, 140, 0, 30), 0);
    // This text uses a strip lower down, so the first text need not be cleared and cannot add to
    // the counts.
    canvas.drawText("Жé", {20, true}, Color{1, 0, 0, 1}, {0, 100, 200, 30}, platform::TextAlignment::Left, {}, 1);
    EXPECT_GT(litIn(0, 50, 100, 130), 40);
    EXPECT_EQ(litIn(60, 200, 100, 130), 0);
}

} // namespace
