/*
 * Parses a hex colour string into four float channels from 0 to 1, giving clear for text it cannot
 * read.
 */
#include "Geometry.h"

#include <cstring>
#include <optional>

namespace platform {

namespace {

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

} // namespace

Color Color::fromHex(const char* hex) {
    if (hex == nullptr || hex[0] != '#') return clear();
    const std::size_t digits = std::strlen(hex + 1);
    if (digits != 6 && digits != 8) return clear();
    // Alpha starts at 1, so six digits give an opaque colour: "#ff8000" becomes 1, 128/255, 0 with
    // alpha left at 1.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < digits / 2; ++i) {
        const auto high = hexDigit(hex[1 + 2 * i]);
        const auto low = hexDigit(hex[2 + 2 * i]);
        if (!high || !low) return clear();
        channels[i] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

} // namespace platform
