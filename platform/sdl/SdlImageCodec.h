#pragma once
#include "platform/ui/Image.h"

namespace platform {

// PNG and JPEG decoded by libpng and libjpeg, anything else and all encoding through
// SDL2_image; needs no video device.
class SdlImageCodec final : public ImageCodec {
public:
    SdlImageCodec();
    std::optional<PixelBuffer> decode(const std::filesystem::path& path) override;
    bool decodesOnAnyThread() const override { return true; }
    std::optional<PixelBuffer> decodeOnAnyThread(const std::filesystem::path& path, std::string& error) override;
    bool savePng(const PixelBuffer& pixels, const std::filesystem::path& path) override;
    std::optional<std::vector<unsigned char>> encodeJpeg(const PixelBuffer& pixels, int quality) override;
    std::optional<std::vector<unsigned char>> encodePng(const PixelBuffer& pixels) override;
};

} // namespace platform
