/*
 * Runs Color::fromHex over a table of strings and compares all four channels. Text other than '#'
 * with exactly six or eight hex digits, like a null pointer, has to give Color::clear().
 */
#include "platform/ui/Geometry.h"

#include <gtest/gtest.h>

using platform::Color;

namespace {

struct HexCase {
    const char* text;
    Color expected;
};

TEST(ColorFromHex, ParsesSixAndEightDigitFormsAndRejectsTheRest) {
    // A channel is its two digits over 255, so 80 gives 128 / 255; six digits leave alpha at 1.
    const HexCase cases[] = {
        {"#000000", {0, 0, 0, 1}},
        {"#ffffff", {1, 1, 1, 1}},
        {"#FF0080", {1, 0, 128 / 255.0f, 1}},
        {"#20304080", {32 / 255.0f, 48 / 255.0f, 64 / 255.0f, 128 / 255.0f}},
        {"#aBcDeF00", {171 / 255.0f, 205 / 255.0f, 239 / 255.0f, 0}},
        {"", Color::clear()},
        {"ffffff", Color::clear()},
        {"#fff", Color::clear()},
        {"#fffffff", Color::clear()},
        {"#ffffffff0", Color::clear()},
        {"#gg0000", Color::clear()},
        {"#12 456", Color::clear()},
        {nullptr, Color::clear()},
    };
    for (const auto& c : cases) {
        const Color got = Color::fromHex(c.text);
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_FLOAT_EQ(got.r, c.expected.r);
        EXPECT_FLOAT_EQ(got.g, c.expected.g);
        EXPECT_FLOAT_EQ(got.b, c.expected.b);
        EXPECT_FLOAT_EQ(got.a, c.expected.a);
    }
}

} // namespace
