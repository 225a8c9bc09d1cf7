/*
 * Makes images from files or raw pixels, reading a file's size from its PNG or JPEG header at once
 * and putting off the decoding. A lookup by name finds a path, checks the cache, and falls through
 * to the same file route on a miss. Decoding goes through the installed codec, either in a
 * background job begun at creation or in the first call that asks for pixels. The outcome, good or
 * bad, is then remembered in the image until its pixels are released. A codec therefore has to be
 * installed before pixels are first wanted.
 */
#include "Image.h"

#include "platform/foundation/BackgroundWork.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <climits>
#include <fstream>
#include <map>
#include <utility>

namespace platform {

namespace {

using CacheKey = std::pair<std::string, std::filesystem::path>;

// The map is built on first use, so it is ready even when another static initializer asks for it.
// It shares ownership of its images, which therefore outlive their users until clearCache().
std::map<CacheKey, std::shared_ptr<Image>>& imageCache() {
    static std::map<CacheKey, std::shared_ptr<Image>> cache;
    return cache;
}

std::shared_ptr<ImageCodec>& installedCodec() {
    static std::shared_ptr<ImageCodec> codec;
    return codec;
}

bool& decodingAhead() {
    static bool on = false;
    return on;
}

// Reads a file front to back without ever going past its end; every read is checked.
class HeaderReader {
public:
    explicit HeaderReader(const std::filesystem::path& path) : in_(path, std::ios::binary) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        // An unknown size counts as zero, so the later reads fail through the ordinary bounds
        // check.
        size_ = error ? 0 : size;
    }
    bool ok() const { return in_.good(); }
    // Cannot wrap below zero, because position_ moves forward only after a read or skip that was
    // checked against this value.
    std::uintmax_t remaining() const { return size_ - position_; }

    bool read(unsigned char* out, std::size_t count) {
        if (count > remaining()) return false;
        in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
        if (in_.gcount() != static_cast<std::streamsize>(count)) return false;
        position_ += count;
        return true;
    }
    std::optional<unsigned> byte() {
        unsigned char b = 0;
        if (!read(&b, 1)) return std::nullopt;
        return b;
    }
    std::optional<std::uint32_t> bigEndian(std::size_t bytes) {
        std::array<unsigned char, 4> buffer{};
        if (bytes > buffer.size() || !read(buffer.data(), bytes)) return std::nullopt;
        std::uint32_t value = 0;
        // Shifts the earlier bytes up as each new one arrives: 0x01 then 0x40 gives 0x0140, or
        // 320.
        for (std::size_t i = 0; i < bytes; ++i) value = (value << 8) | buffer[i];
        return value;
    }
    bool skip(std::uintmax_t count) {
        // Checked by hand because seeking a file stream past its end does not fail by itself.
        if (count > remaining()) return false;
        in_.seekg(static_cast<std::streamoff>(count), std::ios::cur);
        if (!in_) return false;
        position_ += count;
        return true;
    }

private:
    std::ifstream in_;
    std::uintmax_t size_ = 0;
    std::uintmax_t position_ = 0;
};

std::optional<std::pair<int, int>> validSize(std::uint32_t width, std::uint32_t height) {
    // The headers carry unsigned values while Image stores int, so anything above INT_MAX is
    // refused before the casts below. A zero side is refused too.
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) return std::nullopt;
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

// The PNG signature has been read: the first chunk must be a 13-byte IHDR.
std::optional<std::pair<int, int>> pngSize(HeaderReader& in) {
    const auto length = in.bigEndian(4);
    std::array<unsigned char, 4> type{};
    if (!length || *length != 13 || !in.read(type.data(), type.size())) return std::nullopt;
    if (type != std::array<unsigned char, 4>{'I', 'H', 'D', 'R'}) return std::nullopt;
    // PNG stores width before height, four bytes apiece; the remaining IHDR fields are not looked
    // at.
    const auto width = in.bigEndian(4);
    const auto height = in.bigEndian(4);
    if (!width || !height) return std::nullopt;
    return validSize(*width, *height);
}

bool isStartOfFrame(unsigned marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The start-of-image marker has been read: walk the segments up to the first frame header.
std::optional<std::pair<int, int>> jpegSize(HeaderReader& in) {
    for (;;) {
        auto prefix = in.byte();
        if (!prefix || *prefix != 0xFF) return std::nullopt;
        auto marker = in.byte();
        while (marker && *marker == 0xFF) marker = in.byte(); // fill bytes
        if (!marker) return std::nullopt;
        const unsigned m = *marker;
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue; // markers without a segment
        if (m == 0xD9 || m == 0xDA) return std::nullopt;     // image data before any frame header
        const auto length = in.bigEndian(2);
        // The length counts its own two bytes, so a value below 2 is malformed and would make the
        // subtraction before skip() wrap. A length of 16 leaves 14 bytes to skip.
        if (!length || *length < 2) return std::nullopt;
        if (isStartOfFrame(m)) {
            // Seven bytes cover the length (2), precision (1), height (2) and width (2), which is
            // as far as this reads.
            if (*length < 7 || !in.byte()) return std::nullopt; // sample precision
            // JPEG stores height first, the reverse of PNG, so the two are swapped back in the
            // call to validSize.
            const auto height = in.bigEndian(2);
            const auto width = in.bigEndian(2);
            if (!height || !width) return std::nullopt;
            return validSize(*width, *height);
        }
        if (!in.skip(*length - 2)) return std::nullopt;
    }
}

} // namespace

std::optional<std::pair<int, int>> readImageSize(const std::filesystem::path& path) {
    HeaderReader in(path);
    if (!in.ok()) return std::nullopt;
    std::array<unsigned char, 2> start{};
    if (!in.read(start.data(), start.size())) return std::nullopt;
    // The kind is decided by content and not by the file extension. Two bytes settle JPEG, and for
    // PNG the other six signature bytes are compared below.
    if (start[0] == 0xFF && start[1] == 0xD8) return jpegSize(in);
    static constexpr std::array<unsigned char, 8> pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (start[0] != pngSignature[0] || start[1] != pngSignature[1]) return std::nullopt;
    std::array<unsigned char, 6> rest{};
    if (!in.read(rest.data(), rest.size())) return std::nullopt;
    if (!std::equal(rest.begin(), rest.end(), pngSignature.begin() + 2)) return std::nullopt;
    return pngSize(in);
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    if (name.empty()) return nullptr;
    const Bundle& bundle = Bundle::main();
    auto path = bundle.pathForResource(name);
    // The png fallback applies just to names with no extension, so "star" may find "star.png"
    // while a missing "star.jpg" gives null.
    if (!path && std::filesystem::path(name).extension().empty()) path = bundle.pathForResource(name, "png");
    if (!path) return nullptr;
    // Keyed by the file too, so a localization or bundle change is never served a stale image.
    auto& cache = imageCache();
    const CacheKey key{name, *path};
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    auto image = fromFile(*path);
    // Failures are not cached, so a later call tries the file again.
    if (!image) return nullptr;
    // Replaces the file name set by fromFile with the name asked for. As that name is in the key,
    // "star" and "star.png" yield two separate images of one file.
    image->name_ = name;
    cache.emplace(key, image);
    return image;
}

std::shared_ptr<Image> Image::fromFile(const std::filesystem::path& path) {
    const auto size = readImageSize(path);
    if (!size) return nullptr;
    auto image = std::make_shared<Image>();
    image->name_ = path.filename().string();
    image->path_ = path;
    image->width_ = size->first;
    image->height_ = size->second;
    // Comes last because decodeAhead() copies path_, which must be set by then.
    if (decodingAhead()) image->decodeAhead();
    return image;
}

void Image::setDecodingAhead(bool on) { decodingAhead() = on; }

void Image::decodeAhead() {
    std::shared_ptr<ImageCodec> codec = installedCodec();
    if (!codec || !codec->decodesOnAnyThread() || path_.empty()) return;
    // The job owns copies of the codec pointer and the path and does not touch the image. Its
    // result reaches the image through the future, so pixels_ is written by whichever thread calls
    // pixels().
    ahead_ = BackgroundWork::shared().submit([codec, path = path_] {
        Decoded decoded;
        decoded.pixels = codec->decodeOnAnyThread(path, decoded.error);
        return decoded;
    });
}

std::shared_ptr<Image> Image::fromPixels(PixelBuffer pixels) {
    // A buffer whose size disagrees with its dimensions would let a backend read past it.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4)
        return nullptr;
    auto image = std::make_shared<Image>();
    image->width_ = pixels.width;
    image->height_ = pixels.height;
    image->pixels_ = std::move(pixels);
    // There is no file to decode, so pixels() must go straight to the stored buffer.
    image->decodeTried_ = true;
    return image;
}

void Image::clearCache() { imageCache().clear(); }

const PixelBuffer* Image::pixels() const {
    if (!decodeTried_ && ahead_.valid()) {
        // Set before get(), which waits for the job and leaves ahead_ invalid. Later calls then
        // skip both decoding branches, and releasePixels() is no longer held off.
        decodeTried_ = true;
        Decoded decoded = ahead_.get();
        pixels_ = std::move(decoded.pixels);
        if (!pixels_) log("cannot decode " + path_.string() + ": " + decoded.error);
    }
    if (!decodeTried_) {
        // A failed attempt counts as tried, as does having no codec, so a bad file is not decoded
        // again at every draw.
        decodeTried_ = true;
        if (ImageCodec* codec = ImageCodec::installed(); codec != nullptr && !path_.empty())
            pixels_ = codec->decode(path_);
    }
    return pixels_ ? &*pixels_ : nullptr;
}

std::uint64_t Image::nextSerial() {
    // The counter is atomic, so images created on different threads still get different serials.
    // The first one is 1.
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

void Image::releasePixels() const {
    // Pixels without a file could not be recovered, and a background result not yet collected has
    // put nothing in pixels_ to free. Otherwise pointers handed out by pixels() become invalid
    // here, and the next call decodes again through decode().
    if (path_.empty() || ahead_.valid()) return;
    pixels_.reset();
    decodeTried_ = false;
}

bool Image::isOpaque() const {
    if (!opaque_) {
        const PixelBuffer* decoded = pixels();
        bool opaque = decoded != nullptr;
        // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on; the scan stops at the
        // first one below 255. The answer is kept in opaque_ and outlasts releasePixels().
        if (decoded)
            for (std::size_t i = 3; opaque && i < decoded->rgba.size(); i += 4) opaque = decoded->rgba[i] == 255;
        opaque_ = opaque;
    }
    return *opaque_;
}

// The pointer is borrowed: a later install() may destroy the codec behind it. Work that outlasts
// the call should copy the shared pointer, as decodeAhead() does.
ImageCodec* ImageCodec::installed() { return installedCodec().get(); }

void ImageCodec::install(std::shared_ptr<ImageCodec> codec) { installedCodec() = std::move(codec); }

} // namespace platform
