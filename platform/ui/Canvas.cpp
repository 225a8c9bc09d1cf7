#include "Canvas.h"

namespace platform {

namespace {

// Without a font backend: a fixed advance per character, enough for layout decisions
// (shrinking, wrapping) to behave like real text of a typical proportional face.
class EstimatedTextMetrics final : public TextMetrics {
public:
    Size measure(const std::string& utf8, const Font& font) override {
        std::size_t codePoints = 0;
        for (const unsigned char byte : utf8)
            if ((byte & 0xC0) != 0x80) ++codePoints;
        return {0.55 * font.size * static_cast<double>(codePoints), 1.2 * font.size};
    }
};

std::shared_ptr<TextMetrics>& installedMetrics() {
    static std::shared_ptr<TextMetrics> metrics = std::make_shared<EstimatedTextMetrics>();
    return metrics;
}

} // namespace

TextMetrics& TextMetrics::installed() { return *installedMetrics(); }

void TextMetrics::install(std::shared_ptr<TextMetrics> metrics) {
    installedMetrics() = metrics ? std::move(metrics) : std::make_shared<EstimatedTextMetrics>();
}

} // namespace platform
