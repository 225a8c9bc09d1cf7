#pragma once
#include "platform/ui/Image.h"

namespace platform {

// PNG and JPEG through SDL2_image; needs no video device.
class SdlImageCodec final : public ImageCodec {
public:
    SdlImageCodec();
    std::optional<PixelBuffer> decode(const std::filesystem::path& path) override;
    bool savePng(const PixelBuffer& pixels, const std::filesystem::path& path) override;
    std::optional<std::vector<unsigned char>> encodeJpeg(const PixelBuffer& pixels, int quality) override;
    std::optional<std::vector<unsigned char>> encodePng(const PixelBuffer& pixels) override;
};

} // namespace platform
