/*
 * Turns the bytes of a JPEG or PNG file into tightly packed RGBA rows. Both decoders read the size
 * from the header first and refuse an empty or oversized picture before they allocate pixels. They
 * keep their state in locals, and failures come back as text: libjpeg's through a long jump out of
 * the library, libpng's through return values.
 */
#include "DirectDecoders.h"

#include <climits>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace platform {

namespace {

// The largest side either decoder takes: far above any picture of the game, and small enough
// that width * height * 4 cannot overflow.
constexpr unsigned kLargestSide = 16384;

// The manager has to stay the first member: libjpeg knows only a pointer to it, and jpegFailed
// casts that back to the whole struct.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler does not return, and its default one ends the process. The
// text is saved before the jump.
void jpegFailed(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->escape, 1);
}

void jpegWarned(j_common_ptr, int) {} // corrupt-data warnings: libjpeg goes on with what it has

// Only trivially destructible locals live here: a failure jumps back to the setjmp.
bool readJpeg(jpeg_decompress_struct& info, JpegErrors& errors, const std::string& bytes,
              PixelBuffer& out) {
    // Reached a second time, with 1, when jpegFailed jumps. The jump is valid only while this
    // function is running, so the libjpeg calls that can fail stay inside it.
    if (setjmp(errors.escape)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kLargestSide ||
        info.image_height > kLargestSide) {
        std::snprintf(errors.message, sizeof errors.message, "a JPEG of %ux%u pixels is not taken", info.image_width,
                      info.image_height);
        return false;
    }
    // Has to come after the header is read, which sets a default, and before decompression starts.
    // The output then has four bytes per pixel, with alpha filled in.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    while (info.output_scanline < info.output_height) {
        // libjpeg advances output_scanline itself. At a width of 100 a row takes 400 bytes, so
        // scanline 3 starts at byte 1200.
        JSAMPROW line = out.rgba.data() + row * info.output_scanline;
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

std::optional<PixelBuffer> decodeJpeg(const std::string& bytes, std::string& error) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    // This fills in every handler, so the two replacements must follow it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.emit_message = jpegWarned;
    PixelBuffer out;
    const bool read = readJpeg(info, errors, bytes, out);
    // Runs after success and failure alike. The pixel buffer lives in this function, not in
    // readJpeg, so the jump skips no destructor.
    jpeg_destroy_decompress(&info);
    if (!read) {
        error = errors.message[0] ? errors.message : "not a JPEG";
        return std::nullopt;
    }
    return out;
}

std::optional<PixelBuffer> decodePng(const std::string& bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > kLargestSide || image.height > kLargestSide) {
        error = "a PNG of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " pixels is not taken";
        png_image_free(&image);
        return std::nullopt;
    }
    // PNG_IMAGE_SIZE computes from the format, so the format is set before the buffer is sized.
    // The row stride of 0 passed below means rows without padding.
    image.format = PNG_FORMAT_RGBA;
    PixelBuffer out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

} // namespace platform
