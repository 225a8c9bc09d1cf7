/*
 * Pins down the text steps between raw token bytes and the request body. deviceTokenDescription
 * writes the bytes as bracketed hex, deviceTokenText reduces that to bare digits, and
 * deviceRegistrationBody wraps the digits in the envelope. No game is launched, because the tests
 * just compare returned strings.
 */
#include "app/WebManager.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

TEST(DeviceToken, TextFormGroupsFourBytesAndThePlainTextDropsBracketsAndBlanks) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string description, text;
    };
    // Covers two full groups, a short last group, one short group and no bytes at all. Five bytes
    // give "<ff007f80 09>", and an empty token still gets its brackets.
    const Case cases[] = {
        {{0x01, 0x02, 0x03, 0x04, 0xab, 0xcd, 0xef, 0x10}, "<01020304 abcdef10>", "01020304abcdef10"},
        {{0xff, 0x00, 0x7f, 0x80, 0x09}, "<ff007f80 09>", "ff007f8009"},
        {{0xde, 0xad}, "<dead>", "dead"},
        {{}, "<>", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deviceTokenDescription(c.bytes), c.description);
        EXPECT_EQ(deviceTokenText(c.description), c.text);
    }
}

TEST(DeviceToken, AThirtyTwoByteTokenIsSixtyFourDigitsInByteOrder) {
    std::vector<std::uint8_t> bytes;
    std::string expected;
    for (int i = 0; i < 32; ++i) {
        // Runs from 3 to 251, so it fits a byte without wrapping and no two bytes are equal. The
        // first one prints as "03", which also checks the leading zero.
        bytes.push_back(static_cast<std::uint8_t>(i * 8 + 3));
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", i * 8 + 3);
        expected += digits;
    }
    const std::string description = deviceTokenDescription(bytes);
    // Thirty-two bytes make eight groups of four, with seven blanks between them.
    EXPECT_EQ(std::count(description.begin(), description.end(), ' '), 7);
    EXPECT_EQ(deviceTokenText(description), expected);
}

TEST(DeviceRegistrationBody, IsTheFiveLineSoapEnvelopeWithoutAFinalLineFeed) {
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
        "<soap:Body>\n"
        "<registerDevice><device_token>0a1b2c3d</device_token></registerDevice></soap:Body>\n"
        "</soap:Envelope>";
    EXPECT_EQ(deviceRegistrationBody("0a1b2c3d"), expected);
}

TEST(DeviceRegistrationBody, TheTokenIsEscapedWhateverItHolds) {
    struct Case {
        std::string token, element;
    };
    // Text that already looks escaped is escaped again, so "&amp;" becomes "&amp;amp;" and reads
    // back as it was given. Accented letters pass through unchanged.
    const Case cases[] = {
        {"a&b", "a&amp;b"},
        {"</device_token><evil/>", "&lt;/device_token&gt;&lt;evil/&gt;"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &apos;single&apos;"},
        {"&amp;", "&amp;amp;"},
        {"\u00e9t\u00e9", "\u00e9t\u00e9"},
    };
    for (const auto& c : cases) {
        const std::string body = deviceRegistrationBody(c.token);
        // Looking for the element with both its tags shows that markup in a token cannot close the
        // element early.
        EXPECT_NE(body.find("<device_token>" + c.element + "</device_token>"), std::string::npos) << c.token;
    }
}

} // namespace
