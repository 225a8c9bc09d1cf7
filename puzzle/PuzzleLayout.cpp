/*
 * Answers placement questions from fixed tables and small formulas, keeping no state and touching
 * no views. Picture and top bar frames come back as whole sets, while slots and keys are worked
 * out from an index. The y values do double duty: keyPlace reads a key's place back from the exact
 * y that slotY and keyFrame hand out, so these functions must change together.
 */
#include "PuzzleLayout.h"

namespace {

using platform::Rect;

const PuzzleFrames kPhone{
    {{{11, 48, 139, 100}, {162, 48, 139, 100}, {11, 158, 139, 100}, {162, 158, 139, 100}}},
    {{{4, 41, 153, 115}, {155, 41, 153, 115}, {4, 150, 153, 115}, {155, 150, 153, 115}}},
    {80, 270, 30, 30}, {120, 270, 30, 30}, {160, 270, 30, 30}, {200, 270, 30, 30},
    {280, 270, 39, 39}, {280, 360, 39, 39},
    {4, 41, 326, 230},
};
const PuzzleFrames kTallPhone{
    {{{11, 48, 139, 120}, {162, 48, 139, 120}, {11, 178, 139, 120}, {162, 178, 139, 120}}},
    {{{4, 41, 153, 135}, {155, 41, 153, 135}, {4, 170, 153, 135}, {155, 170, 153, 135}}},
    {80, 305, 30, 30}, {120, 305, 30, 30}, {160, 305, 30, 30}, {200, 305, 30, 30},
    {280, 305, 39, 39}, {280, 420, 39, 39},
    {4, 41, 326, 260},
};
const PuzzleFrames kTablet{
    {{{50, 114, 308, 227}, {409, 114, 308, 227}, {50, 371, 308, 227}, {409, 371, 308, 227}}},
    {{{33, 96, 342, 266}, {392, 96, 342, 266}, {33, 353, 342, 266}, {392, 353, 342, 266}}},
    {225, 620, 60, 60}, {310, 620, 60, 60}, {395, 620, 60, 60}, {480, 620, 60, 60},
    {660, 620, 78, 78}, {660, 800, 78, 78},
    {34, 94, 701, 540},
};

const TopBarFrames kPhoneBar{
    {0, -2, 320, 44}, "top-bar@2x.png", {2, 5, 50, 30}, {240, 10, 20, 20}, {265, 2, 100, 36},
    {145, 2, 38, 36}, "stage-num.png", {145, 2, 38, 36}, {220, 10, 80, 20}, {10, 6, 8, 8},
    12, 12, 8,
};
const TopBarFrames kTabletBar{
    {0, 0, 1536, 93}, "top-bar.png", {0, 10, 140, 70}, {600, 25, 40, 40}, {644, 10, 100, 70},
    {350, 15, 75, 70}, "stage-num@2x.png", {360, 15, 60, 65}, {560, 25, 130, 40}, {19, 11, 18, 18},
    25, 30, 20,
};

// Both phone heights share the phone pair. A five-letter answer starts at 82 with step 31, so its
// slots stand at 82, 113, 144, 175 and 206.
struct SlotColumn { double phoneX, phoneStep, tabletX, tabletStep; };
// Answer lengths 3 to 12.
constexpr SlotColumn kSlotColumns[] = {
    {113, 31, 280, 70}, {82, 31, 210, 70}, {82, 31, 210, 70}, {51, 31, 140, 70}, {51, 31, 140, 70},
    {20, 31, 70, 70},   {20, 31, 70, 70},  {10, 31, 30, 70},  {2, 29, 10, 70},   {0, 27, 20, 60},
};

bool tablet(PuzzleLayout layout) { return layout == PuzzleLayout::Tablet; }

} // namespace

const PuzzleFrames& puzzleFrames(PuzzleLayout layout) {
    switch (layout) {
    case PuzzleLayout::Phone: return kPhone;
    case PuzzleLayout::TallPhone: return kTallPhone;
    case PuzzleLayout::Tablet: break;
    }
    // Tablet leaves the switch for this return, so every path gives back a set of frames.
    return kTablet;
}

const TopBarFrames& topBarFrames(PuzzleLayout layout) { return tablet(layout) ? kTabletBar : kPhoneBar; }

// keyPlace compares against these same numbers; a value changed here alone would make placed keys
// count as Elsewhere.
double slotY(PuzzleLayout layout) {
    switch (layout) {
    case PuzzleLayout::Phone: return 320;
    case PuzzleLayout::TallPhone: return 350;
    case PuzzleLayout::Tablet: break;
    }
    return 700;
}

double slotSize(PuzzleLayout layout) { return tablet(layout) ? 50 : 26; }

std::optional<SlotRow> slotRow(PuzzleLayout layout, int length) {
    if (length < 3 || length > 12) return std::nullopt;
    const SlotColumn& c = kSlotColumns[length - 3];
    return tablet(layout) ? SlotRow{c.tabletX, c.tabletStep, slotY(layout), slotSize(layout)}
                          : SlotRow{c.phoneX, c.phoneStep, slotY(layout), slotSize(layout)};
}

double slotStep(PuzzleLayout layout, int length) {
    // Clamping guarantees that slotRow has a value to dereference. On a phone, length 2 takes the
    // step of length 3, which is 31, and length 20 that of length 12, which is 27.
    const int clamped = length < 3 ? 3 : length > 12 ? 12 : length;
    return slotRow(layout, clamped)->step;
}

// Key 9 is column 2 of the second row: on the shorter phone x is 5 + 39 * 2 = 83 and y is 406.
Rect keyFrame(PuzzleLayout layout, int k, double tabletFirstX) {
    const bool firstRow = k < 7;
    const int column = firstRow ? k : k - 7;
    switch (layout) {
    case PuzzleLayout::Phone: return {5.0 + 39 * column, firstRow ? 360.0 : 406.0, 39, 39};
    case PuzzleLayout::TallPhone: return {5.0 + 39 * column, firstRow ? 420.0 : 476.0, 39, 39};
    case PuzzleLayout::Tablet: break;
    }
    return {tabletFirstX + 90 * column, firstRow ? 800.0 : 885.0, 78, 78};
}

// Tags run from 17 to 23 on the first row and from 26 on the second, leaving out 24 and 25. A full
// keyboard of 15 keys ends at tag 33, the upper bound in isKeyTag.
int keyTag(int k) { return k < 7 ? 17 + k : 26 + (k - 7); }

bool isKeyTag(int tag) { return (tag >= 17 && tag <= 23) || (tag >= 26 && tag <= 33); }

// Exact comparison of doubles works because the rows are whole numbers, stored without rounding. A
// frame caught between two rows, or nudged by a fraction, is Elsewhere.
KeyPlace keyPlace(PuzzleLayout layout, double y) {
    if (tablet(layout)) {
        if (y == 800 || y == 885) return KeyPlace::Keyboard;
        if (y == 700) return KeyPlace::Slot;
        return KeyPlace::Elsewhere;
    }
    if (y == 360 || y == 406 || y == 420 || y == 476) return KeyPlace::Keyboard;
    if (y == 320 || y == 350) return KeyPlace::Slot;
    return KeyPlace::Elsewhere;
}

// Text lengths 5 to 23 in steps of two are words of 3 to 12 letters with single spaces between
// them. Four letters make length 7, so on a phone letter 0 stands at 94 + 22 = 116. Any other
// length uses the defaults below.
double solvedLetterX(PuzzleLayout layout, int textLength, int k) {
    struct Start { int length; double tabletX, phoneX; };
    constexpr Start kStarts[] = {
        {5, 250, 94},  {7, 250, 94},  {9, 200, 72},  {11, 200, 72},  {13, 150, 72}, {15, 150, 50},
        {17, 150, 50}, {19, 100, 50}, {21, 100, 28}, {23, 100, 6},
    };
    double tabletX = 100, phoneX = 50;
    for (const auto& s : kStarts)
        if (s.length == textLength) { tabletX = s.tabletX; phoneX = s.phoneX; }
    return tablet(layout) ? tabletX + 50.0 * (k + 1) : phoneX + 22.0 * (k + 1);
}

double solvedLetterY(PuzzleLayout layout) {
    switch (layout) {
    case PuzzleLayout::Phone: return 137;
    case PuzzleLayout::TallPhone: return 167;
    case PuzzleLayout::Tablet: break;
    }
    return 299;
}
