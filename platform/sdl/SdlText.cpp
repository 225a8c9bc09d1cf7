/*
 * Opens the font faces on demand and measures text with them. A FontLibrary comes only from
 * `open`, which checks both files before starting SDL2_ttf, and it must close its fonts before
 * TTF_Quit. TtfTextMetrics shares the library and asks it for a face on each measurement.
 */
#include "SdlText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace platform {

namespace {

std::string facePath(bool bold) {
    return std::string(FontLibrary::kFolder) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

} // namespace

std::shared_ptr<FontLibrary> FontLibrary::open(std::string& error) {
    for (bool bold : {false, true}) {
        if (!std::filesystem::exists(facePath(bold))) {
            error = "the font " + facePath(bold) + " is missing (install fonts-dejavu-core)";
            return nullptr;
        }
    }
    if (TTF_Init() != 0) { // counted: each library balances its own TTF_Quit
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return nullptr;
    }
    return std::shared_ptr<FontLibrary>(new FontLibrary());
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* FontLibrary::font(bool bold, int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    const auto key = std::make_pair(bold, pixelSize);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(facePath(bold).c_str(), pixelSize);
    // A failed open is stored as null too, so it is not tried again for that size.
    fonts_[key] = font;
    return font;
}

Size TtfTextMetrics::measure(const std::string& utf8, const Font& font) {
    TTF_Font* face = fonts_->font(font.bold, static_cast<int>(std::lround(font.size * kMeasureScale)));
    int w = 0, h = 0;
    // Without a face the size is estimated from bytes, not characters: 10 bytes at size 10 give
    // 5.5 x 12 per the factors, times the byte count for the width, so 55 x 12.
    if (!face) return {0.55 * font.size * static_cast<double>(utf8.size()), 1.2 * font.size};
    if (utf8.empty()) {
        h = TTF_FontHeight(face);
    } else if (TTF_SizeUTF8(face, utf8.c_str(), &w, &h) != 0) {
        return {0, 1.2 * font.size};
    }
    return {static_cast<double>(w) / kMeasureScale, static_cast<double>(h) / kMeasureScale};
}

} // namespace platform
