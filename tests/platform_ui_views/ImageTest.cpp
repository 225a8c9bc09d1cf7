/*
 * Writes small crafted image files into a temporary folder and checks the size reader, the
 * named-image cache and pixel decoding against them. The files hold little more than headers, so
 * pixels come from codecs defined inside the tests, which also count how often they are asked. The
 * main bundle, image cache, installed codec, log sink and decoding-ahead switch are shared by the
 * whole process; a test that changes one sets it up before making images and puts it back at its
 * end.
 */
#include "ImageFixtures.h"
#include "tests/support/TempDir.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;

namespace {

using Size2 = std::optional<std::pair<int, int>>;

// Takes its own copy, so one valid header can serve many cases. A length beyond the end would pad
// with zero bytes instead of cutting.
Bytes cut(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// Overwrites in place and keeps the size. The range from at must fit inside bytes, because
// std::copy does not grow the vector.
Bytes replaced(Bytes bytes, std::size_t at, std::initializer_list<unsigned char> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

// A JPEG whose frame header comes after a Huffman table segment and some fill bytes.
Bytes jpegWithTablesFirst() {
    // The table segment's length 5 counts its own two bytes plus 1, 2, 3, so the next marker
    // starts at byte 9. Two extra 0xFF fill bytes precede the 0xC2 marker, and the frame length 11
    // covers everything after that marker.
    Bytes out{0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x05, 1, 2, 3, 0xFF, 0xFF, 0xFF, 0xC2, 0x00, 0x0B, 8};
    // JPEG stores the height before the width, so this is 640 wide and 480 high, and the size ends
    // at byte 20.
    appendBigEndian(out, 480, 2);
    appendBigEndian(out, 640, 2);
    out.insert(out.end(), {1, 1, 0x11, 0});
    return out;
}

struct SizeCase {
    const char* name;
    Bytes bytes;
    Size2 expected;
};

TEST(ReadImageSize, ReadsPngAndJpegHeadersAndRejectsDamagedOnes) {
    const Bytes png = pngHeader(153, 115);
    const Bytes jpeg = jpegHeader(308, 227);
    // The edits rely on fixed offsets. In the PNG the IHDR length is at 8 to 11, its type at 12,
    // the width at 16 and the height at 20 to 23. In the JPEG the APP0 length is at 4, the frame's
    // 0xFF at 20, its marker at 21, its length at 22, the height at 25 and the width at 27 to 28.
    // Cutting the PNG to 22 bytes therefore leaves half of its height.
    const SizeCase cases[] = {
        {"png", png, std::pair{153, 115}},
        {"baseline jpeg", jpeg, std::pair{308, 227}},
        {"progressive jpeg after tables", jpegWithTablesFirst(), std::pair{640, 480}},
        {"png cut inside the height", cut(png, 22), std::nullopt},
        {"png with a short IHDR", replaced(png, 11, {12}), std::nullopt},
        {"png whose first chunk is not IHDR", replaced(png, 12, {'I', 'D', 'A', 'T'}), std::nullopt},
        {"png of zero width", pngHeader(0, 10), std::nullopt},
        {"png wider than an int", pngHeader(0x80000000u, 10), std::nullopt},
        {"png with a broken signature", replaced(png, 3, {'X'}), std::nullopt},
        {"jpeg cut inside the frame header", cut(jpeg, 26), std::nullopt},
        {"jpeg whose segment runs past the end", replaced(jpeg, 4, {0xFF, 0xF0}), std::nullopt},
        {"jpeg with a segment length below two", replaced(jpeg, 4, {0x00, 0x01}), std::nullopt},
        {"jpeg with a frame header too short", replaced(jpeg, 22, {0x00, 0x05}), std::nullopt},
        {"jpeg with image data before a frame", replaced(jpeg, 21, {0xDA}), std::nullopt},
        {"jpeg of zero height", jpegHeader(10, 0), std::nullopt},
        {"jpeg with garbage between segments", replaced(jpeg, 20, {0x00}), std::nullopt},
        {"gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, std::nullopt},
        {"empty file", Bytes{}, std::nullopt},
    };
    testsupport::TempDir folder{"torvanta-ui-views"};
    // The same path is rewritten for each case; writeFile truncates, so no bytes of a longer
    // earlier case remain.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readImageSize(writeFile(folder.path() / "image", c.bytes)), c.expected);
    }
    // A path that cannot be read as a file gives no size, just like damaged content.
    EXPECT_EQ(readImageSize(folder.path() / "missing.png"), std::nullopt);
    EXPECT_EQ(readImageSize(folder.path()), std::nullopt); // a folder
}

TEST(ReadImageSize, EveryTruncationOfAValidHeaderIsRejected) {
    testsupport::TempDir folder{"torvanta-ui-views"};
    // Each pair holds a valid header and the smallest length that contains both dimensions.
    const std::pair<Bytes, std::size_t> headers[] = {
        {pngHeader(2, 3), 24},                // the size ends at byte 24
        {jpegHeader(2, 3), 29},               // likewise at byte 29
        {jpegWithTablesFirst(), 20},
    };
    // Lengths run from 0 to one below needed, so the PNG is tried with 0 to 23 bytes and the last
    // try lacks just the final byte of the height.
    for (const auto& [bytes, needed] : headers)
        for (std::size_t length = 0; length < needed; ++length)
            EXPECT_EQ(readImageSize(writeFile(folder.path() / "cut", cut(bytes, length))), std::nullopt)
                << "length " << length;
}

TEST(ImageLoading, NamedImagesAreCachedThroughTheMainBundleAndFilesAreNot) {
    testsupport::TempDir folder{"torvanta-ui-views"};
    writeFile(folder.path() / "images" / "coin.png", pngHeader(20, 20));
    writeFile(folder.path() / "pictures" / "apple1.jpg", jpegHeader(139, 100));
    writeFile(folder.path() / "images" / "broken.png", Bytes{1, 2, 3});
    // Named lookups go through the main bundle, so it must point at the folder first; clearing the
    // cache keeps images loaded by earlier tests from answering.
    Bundle::setMain(std::make_shared<Bundle>(folder.path()));
    Image::clearCache();

    const auto coin = Image::named("coin.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "coin.png");
    EXPECT_EQ(coin->pixelWidth(), 20);
    // Comparing shared pointers compares addresses, so this asks for the same object, not an equal
    // one.
    EXPECT_EQ(Image::named("coin.png"), coin);
    // A name without an extension finds the same file. The paths are compared, not the objects, so
    // nothing is demanded about sharing a cache entry.
    const auto bare = Image::named("coin");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->path(), coin->path());
    EXPECT_EQ(Image::named("missing.png"), nullptr);
    // The file exists, but its three bytes yield no size, so no image is made.
    EXPECT_EQ(Image::named("broken.png"), nullptr);
    Image::clearCache();
    // The old image is still held by coin, so its address cannot be reused and a different pointer
    // proves a fresh load.
    EXPECT_NE(Image::named("coin.png"), coin);

    const auto picture = folder.path() / "pictures" / "apple1.jpg";
    const auto first = Image::fromFile(picture);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "apple1.jpg");
    EXPECT_EQ((std::pair{first->pixelWidth(), first->pixelHeight()}), (std::pair{139, 100}));
    // Loading by path bypasses the cache: a second call makes a second object while first is still
    // alive.
    EXPECT_NE(Image::fromFile(picture), first);
    EXPECT_EQ(Image::fromFile(folder.path() / "none.jpg"), nullptr);

    // Emptied again so that no later test receives an image whose file vanished with this folder.
    Image::clearCache();
    Bundle::setMain(std::make_shared<Bundle>(Bundle::defaultResourceRoot()));
}

TEST(ImagePixels, DecodesOnceThroughTheInstalledCodecAndChecksRawBuffers) {
    // Returns one fixed pixel whatever the file holds, since the fixture's PNG has no image data
    // to decode.
    struct CountingCodec final : ImageCodec {
        int decodes = 0;
        std::optional<PixelBuffer> decode(const std::filesystem::path&) override {
            ++decodes;
            return PixelBuffer{1, 1, {1, 2, 3, 4}};
        }
        bool savePng(const PixelBuffer&, const std::filesystem::path&) override { return false; }
        std::optional<std::vector<unsigned char>> encodeJpeg(const PixelBuffer&, int) override { return {}; }
        std::optional<std::vector<unsigned char>> encodePng(const PixelBuffer&) override { return {}; }
    };
    testsupport::TempDir folder{"torvanta-ui-views"};
    const auto path = writeFile(folder.path() / "a.png", pngHeader(1, 1));

    EXPECT_EQ(Image::fromFile(path)->pixels(), nullptr); // no codec installed
    auto codec = std::make_shared<CountingCodec>();
    ImageCodec::install(codec);
    // A new image is made after the codec is installed, separate from the one that was asked for
    // pixels without it.
    const auto image = Image::fromFile(path);
    ASSERT_NE(image->pixels(), nullptr);
    EXPECT_EQ(image->pixels()->rgba, (std::vector<unsigned char>{1, 2, 3, 4}));
    // pixels() has been called twice by now, so a count of 1 shows that the decoded buffer is
    // kept.
    EXPECT_EQ(codec->decodes, 1);
    ImageCodec::install(nullptr);

    // A raw buffer must hold width * height * 4 bytes: 2 * 1 * 4 is the 8 given here, while 2 by 2
    // would need 16 and is refused, as is an empty image.
    const auto raw = Image::fromPixels({2, 1, std::vector<unsigned char>(8, 255)});
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->pixelWidth(), 2);
    EXPECT_EQ(raw->pixels()->rgba.size(), 8u);
    EXPECT_EQ(Image::fromPixels({2, 2, std::vector<unsigned char>(8, 255)}), nullptr);
    EXPECT_EQ(Image::fromPixels({0, 0, {}}), nullptr);
}

} // namespace

namespace {

// Decoding ahead: a codec that may decode on any thread is started as the image is made, the
// result is taken once, and a failure is logged on the main thread when the pixels are asked for.
TEST(ImagePixels, DecodingAheadStartsAtOnceAndLogsFailuresOnTheMainThread) {
    struct ThreadedCodec final : ImageCodec {
        // Atomic because the count may be raised on another thread and read on this one.
        std::atomic<int> decodes{0};
        std::optional<PixelBuffer> decode(const std::filesystem::path& path) override {
            std::string error;
            // Forwards to the other path, so decodes counts both ways of decoding.
            return decodeOnAnyThread(path, error);
        }
        bool decodesOnAnyThread() const override { return true; }
        std::optional<PixelBuffer> decodeOnAnyThread(const std::filesystem::path& path, std::string& error) override {
            ++decodes;
            if (path.filename() == "bad.png") {
                error = "broken on purpose";
                return std::nullopt;
            }
            return PixelBuffer{1, 1, {9, 8, 7, 255}};
        }
        bool savePng(const PixelBuffer&, const std::filesystem::path&) override { return false; }
        std::optional<std::vector<unsigned char>> encodeJpeg(const PixelBuffer&, int) override { return {}; }
        std::optional<std::vector<unsigned char>> encodePng(const PixelBuffer&) override { return {}; }
    };
    testsupport::TempDir folder{"torvanta-ui-views"};
    const auto good = writeFile(folder.path() / "good.png", pngHeader(1, 1));
    const auto bad = writeFile(folder.path() / "bad.png", pngHeader(1, 1));
    auto codec = std::make_shared<ThreadedCodec>();
    ImageCodec::install(codec);
    std::vector<std::string> logged;
    // The sink writes to a local vector by reference, so it has to be removed before the test
    // returns.
    setLogSink([&logged](const std::string& line) { logged.push_back(line); });
    // Must come before the images are made, because the early decode starts with their creation.
    Image::setDecodingAhead(true);

    const auto image = Image::fromFile(good);
    const auto broken = Image::fromFile(bad);
    ASSERT_NE(image->pixels(), nullptr);
    EXPECT_EQ(image->pixels()->rgba, (std::vector<unsigned char>{9, 8, 7, 255}));
    EXPECT_TRUE(image->isOpaque());
    EXPECT_EQ(broken->pixels(), nullptr);
    // Asking again after a failure neither decodes nor logs again: the two decodes are one for
    // each file, and the log holds a single line.
    EXPECT_EQ(broken->pixels(), nullptr);
    EXPECT_EQ(codec->decodes, 2);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("broken on purpose"), std::string::npos);

    // Let go, the pixels come back from the file when asked for again.
    image->releasePixels();
    ASSERT_NE(image->pixels(), nullptr);
    EXPECT_EQ(codec->decodes, 3) << "decoded again, on this thread, by the main-thread path";

    Image::setDecodingAhead(false);
    setLogSink(nullptr);
    ImageCodec::install(nullptr);
}

} // namespace
