/*
 * Turns image files into tightly packed RGBA pixels and such pixels into PNG or JPEG. Decoding
 * reads the whole file and picks the decoder from its first bytes, so the file's extension plays
 * no part. Encoding lends the caller's pixels to SDL2_image as a surface, which is written to a
 * path or, through an SDL_RWops that grows a vector, to memory. A failure gives an empty optional
 * or false.
 */
#include "SdlImageCodec.h"

#include "DirectDecoders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <png.h>

namespace platform {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface over `pixels` (not copied; it must outlive the surface).
SurfacePtr wrap(const PixelBuffer& pixels) {
    // SDL would read past the end of a buffer shorter than its stated size: 3 x 2 pixels need 24
    // bytes. The factors are widened first so that their product cannot overflow int.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() < static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4)
        return nullptr;
    // SDL takes a non-const pointer, but the savers here only read through it. RGBA32 means the
    // byte order R, G, B, A on any machine.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(pixels.rgba.data()), pixels.width,
                                                         pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32));
}

// An SDL_RWops that writes into a growing byte vector.
struct MemoryWriter {
    std::vector<unsigned char> bytes;
    std::size_t position = 0;

    static MemoryWriter& of(SDL_RWops* rw) { return *static_cast<MemoryWriter*>(rw->hidden.unknown.data1); }
    static Sint64 size(SDL_RWops* rw) { return static_cast<Sint64>(of(rw).bytes.size()); }
    // With 10 bytes written, offset -4 from the end moves to 6, while -11 would give -1 and is
    // refused, leaving the position alone. A position past the end is accepted; the next write
    // fills the gap with zeros.
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        MemoryWriter& w = of(rw);
        const Sint64 base = whence == RW_SEEK_SET ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(w.position)
                                                    : static_cast<Sint64>(w.bytes.size());
        if (base + offset < 0) return -1;
        w.position = static_cast<std::size_t>(base + offset);
        return base + offset;
    }
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        MemoryWriter& w = of(rw);
        const std::size_t n = size * count;
        // Grows only if the write ends past the current end, so bytes rewritten after seeking back
        // replace the old ones: 8 bytes at position 6 of 10 make 14.
        if (w.bytes.size() < w.position + n) w.bytes.resize(w.position + n);
        std::memcpy(w.bytes.data() + w.position, data, n);
        w.position += n;
        return count;
    }
    // Frees only the SDL_RWops; the bytes belong to the MemoryWriter and can still be taken
    // afterwards.
    static int close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
    SDL_RWops* open() {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->size = &MemoryWriter::size;
        rw->seek = &MemoryWriter::seek;
        rw->read = &MemoryWriter::read;
        rw->write = &MemoryWriter::write;
        rw->close = &MemoryWriter::close;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = this;
        return rw;
    }
};

// `save` must return 0 on success and close the SDL_RWops, as nothing here does; both callers pass
// 1 to SDL2_image for that. The stream points at the local writer, so it must not be kept.
template <class Save>
std::optional<std::vector<unsigned char>> encode(const PixelBuffer& pixels, Save save) {
    SurfacePtr surface = wrap(pixels);
    if (!surface) return std::nullopt;
    MemoryWriter writer;
    SDL_RWops* rw = writer.open();
    if (!rw) return std::nullopt;
    if (save(surface.get(), rw) != 0) {
        log(std::string("image encoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return std::move(writer.bytes);
}

// Any other format SDL2_image knows.
std::optional<PixelBuffer> decodeBySdl(const std::string& bytes, std::string& error) {
    // The 1 closes the stream after loading. The stream reads `bytes` in place, without a copy.
    SurfacePtr loaded(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
    SurfacePtr rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba) {
        error = IMG_GetError();
        return std::nullopt;
    }
    PixelBuffer out;
    out.width = rgba->w;
    out.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(out.height));
    const auto* source = static_cast<const unsigned char*>(rgba->pixels);
    // Row by row, because SDL may pad its rows: `pitch` can exceed width * 4, while the result has
    // no padding.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + row * static_cast<std::size_t>(y), source + rgba->pitch * y, row);
    return out;
}

} // namespace

SdlImageCodec::SdlImageCodec() {
    // A missing format is only logged; the codec is still constructed.
    const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & wanted) != wanted) log(std::string("SDL_image: ") + IMG_GetError());
}

std::optional<PixelBuffer> SdlImageCodec::decode(const std::filesystem::path& path) {
    std::string error;
    auto decoded = decodeOnAnyThread(path, error);
    if (!decoded) log("cannot decode " + path.string() + ": " + error);
    return decoded;
}

std::optional<PixelBuffer> SdlImageCodec::decodeOnAnyThread(const std::filesystem::path& path, std::string& error) {
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        error = "cannot be read";
        return std::nullopt;
    }
    const auto* start = reinterpret_cast<const unsigned char*>(bytes->data());
    // JPEG data starts with FF D8 and PNG data with an 8-byte signature, for which png_sig_cmp
    // returns 0 on a match. The size checks come first so that short files are not read past their
    // end.
    if (bytes->size() >= 2 && start[0] == 0xFF && start[1] == 0xD8) return decodeJpeg(*bytes, error);
    if (bytes->size() >= 8 && png_sig_cmp(start, 0, 8) == 0) return decodePng(*bytes, error);
    return decodeBySdl(*bytes, error);
}

bool SdlImageCodec::savePng(const PixelBuffer& pixels, const std::filesystem::path& path) {
    SurfacePtr surface = wrap(pixels);
    if (!surface) return false;
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        log("cannot write " + path.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

std::optional<std::vector<unsigned char>> SdlImageCodec::encodeJpeg(const PixelBuffer& pixels, int quality) {
    quality = std::clamp(quality, 1, 100);
    return encode(pixels, [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, quality); });
}

std::optional<std::vector<unsigned char>> SdlImageCodec::encodePng(const PixelBuffer& pixels) {
    return encode(pixels, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

} // namespace platform
