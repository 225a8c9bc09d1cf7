#pragma once
#include "platform/ui/Image.h"

#include <optional>
#include <string>

namespace platform {

// JPEG and PNG decoded by libjpeg and libpng straight into RGBA, with no surface in between:
// a puzzle's four pictures are decoded every level, and a background at every start. Both
// are safe to call from several threads at once. Nothing, and `error` set, for a bad file.
std::optional<PixelBuffer> decodeJpeg(const std::string& bytes, std::string& error);
std::optional<PixelBuffer> decodePng(const std::string& bytes, std::string& error);

} // namespace platform
