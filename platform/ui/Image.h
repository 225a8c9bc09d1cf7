#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Decoded pixels, RGBA 8-bit, row-major, no padding.
struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// An image file. Its pixel size is read from the file header at creation; the pixels are
// decoded only when a backend first draws it (or pixels() is asked for).
class Image {
public:
    // UIImage imageNamed: looked up in the main bundle and cached for the process.
    static std::shared_ptr<Image> named(const std::string& name);
    // imageWithContentsOfFile: not cached.
    static std::shared_ptr<Image> fromFile(const std::filesystem::path& path);
    static std::shared_ptr<Image> fromPixels(PixelBuffer pixels);
    static void clearCache();
    // While on, every image made from a file starts decoding at once on a background thread
    // when the installed codec allows, so that a screen's pictures are decoded side by side
    // while the screen is built; pixels() then waits for the result. A window turns it on;
    // headless runs, which seldom draw, leave it off.
    static void setDecodingAhead(bool on);

    const std::string& name() const { return name_; }
    // Unique to this image for the life of the process (an address can be reused, this cannot).
    std::uint64_t serial() const { return serial_; }
    const std::filesystem::path& path() const { return path_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // Decodes through the installed decoder; nothing when there is none or the file is bad.
    const PixelBuffer* pixels() const;
    // Whether every pixel is fully opaque (decodes the image); false when it cannot be decoded.
    bool isOpaque() const;
    // Lets the decoded pixels go, for a backend that keeps what it needs of them; pixels()
    // decodes the file again if they are asked for later. Images not made from a file keep them.
    void releasePixels() const;

    // Backends keep their texture here.
    mutable std::shared_ptr<void> backendCache;

private:
    static std::uint64_t nextSerial();
    void decodeAhead();

    std::uint64_t serial_ = nextSerial();
    std::string name_;
    std::filesystem::path path_;
    int width_ = 0, height_ = 0;
    mutable std::optional<PixelBuffer> pixels_;
    mutable bool decodeTried_ = false;
    struct Decoded {
        std::optional<PixelBuffer> pixels;
        std::string error;
    };
    mutable std::future<Decoded> ahead_;
    mutable std::optional<bool> opaque_;
};

// Decoding and encoding live in the backend (SDL2_image); the game code never sees them.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    virtual std::optional<PixelBuffer> decode(const std::filesystem::path& path) = 0;
    // Decoding that may run on any thread, beside others: it logs nothing and says what went
    // wrong in `error`. Codecs that cannot do so leave the default, and decode when drawn.
    virtual bool decodesOnAnyThread() const { return false; }
    virtual std::optional<PixelBuffer> decodeOnAnyThread(const std::filesystem::path& path, std::string& error) {
        error = "this codec decodes on the main thread only: " + path.string();
        return std::nullopt;
    }
    virtual bool savePng(const PixelBuffer& pixels, const std::filesystem::path& path) = 0;
    virtual std::optional<std::vector<unsigned char>> encodeJpeg(const PixelBuffer& pixels, int quality) = 0;
    virtual std::optional<std::vector<unsigned char>> encodePng(const PixelBuffer& pixels) = 0;

    static ImageCodec* installed();
    static void install(std::shared_ptr<ImageCodec> codec);
};

// Pixel size from a PNG or JPEG header; nothing for another or a damaged file.
std::optional<std::pair<int, int>> readImageSize(const std::filesystem::path& path);

} // namespace platform
