/*
 * Cuts text at the length each lead byte announces, so joining the pieces always gives the input
 * back.
 */
#include "Utf8.h"

std::vector<std::string> utf8Characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // A character cut off by the end of the text falls apart into single bytes.
        if (i + length > text.size()) length = 1;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) { length = 1; break; }
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}
