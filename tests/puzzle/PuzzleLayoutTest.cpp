/*
 * Pins the coordinates that the layout functions return for the two phones and the tablet, without
 * building a screen. Tables of expected numbers cover the control frames, the top bar, the answer
 * slots, the letter keys and the letters of a solved word. Some checks compare the functions with
 * each other: pictures must lie inside their frames and the zoomed picture, and keyPlace must
 * recognise the y values that keyFrame and slotRow hand out.
 */
#include "puzzle/PuzzleLayout.h"

#include <gtest/gtest.h>

using platform::Rect;

namespace {

constexpr PuzzleLayout kLayouts[] = {PuzzleLayout::Phone, PuzzleLayout::TallPhone, PuzzleLayout::Tablet};

// The comparisons are inclusive, so touching edges still count as inside. On the small phone
// picture 4 ends at 162 + 139 = 301 and 158 + 100 = 258, within the zoomed picture's right edge of
// 330 and bottom of 271.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

} // namespace

TEST(PuzzleLayout, ControlFramesOfEachLayout) {
    // The names count from one and the arrays from zero: pic1 and pic4 are pictures[0] and
    // pictures[3], while pic13 is pictureFrames[2], the frame around the third picture.
    struct Case { PuzzleLayout layout; Rect pic1, pic4, pic13, reveal, twitter, takehint, inApp; };
    const Case cases[] = {
        {PuzzleLayout::Phone, {11, 48, 139, 100}, {162, 158, 139, 100}, {4, 150, 153, 115},
         {80, 270, 30, 30}, {200, 270, 30, 30}, {280, 270, 39, 39}, {280, 360, 39, 39}},
        {PuzzleLayout::TallPhone, {11, 48, 139, 120}, {162, 178, 139, 120}, {4, 170, 153, 135},
         {80, 305, 30, 30}, {200, 305, 30, 30}, {280, 305, 39, 39}, {280, 420, 39, 39}},
        {PuzzleLayout::Tablet, {50, 114, 308, 227}, {409, 371, 308, 227}, {33, 353, 342, 266},
         {225, 620, 60, 60}, {480, 620, 60, 60}, {660, 620, 78, 78}, {660, 800, 78, 78}},
    };
    for (const auto& c : cases) {
        const auto& f = puzzleFrames(c.layout);
        EXPECT_EQ(f.pictures[0], c.pic1);
        EXPECT_EQ(f.pictures[3], c.pic4);
        EXPECT_EQ(f.pictureFrames[2], c.pic13);
        EXPECT_EQ(f.revealletterbtn, c.reveal);
        EXPECT_EQ(f.twitterbtn, c.twitter);
        EXPECT_EQ(f.takehint, c.takehint);
        EXPECT_EQ(f.inApp, c.inApp);
        // Each picture sits in its frame, and the zoomed picture covers the whole grid.
        for (int n = 0; n < 4; ++n) {
            EXPECT_TRUE(inside(f.pictures[n], f.pictureFrames[n])) << n;
            EXPECT_TRUE(inside(f.pictures[n], f.zoomedPicture)) << n;
        }
    }
}

TEST(PuzzleLayout, TopBarIsTheSameOnBothPhones) {
    const auto& phone = topBarFrames(PuzzleLayout::Phone);
    const auto& tall = topBarFrames(PuzzleLayout::TallPhone);
    const auto& tablet = topBarFrames(PuzzleLayout::Tablet);
    // Compares addresses, not values: both phones must get the very same object, so the phone
    // checks below hold for the tall phone too.
    EXPECT_EQ(&phone, &tall);
    EXPECT_EQ(phone.bar, (Rect{0, -2, 320, 44}));
    EXPECT_STREQ(phone.barImage, "top-bar@2x.png");
    EXPECT_EQ(phone.barcoinlabel, (Rect{265, 2, 100, 36}));
    EXPECT_EQ(phone.inappplus, (Rect{220, 10, 80, 20}));
    // Relative to the inappplus button, which has the plus as its subview, and not to the bar.
    EXPECT_EQ(phone.plusInsideInappplus, (Rect{10, 6, 8, 8}));
    EXPECT_EQ(tablet.bar, (Rect{0, 0, 1536, 93}));
    EXPECT_STREQ(tablet.barlevelImage, "stage-num@2x.png");
    EXPECT_EQ(tablet.barlevellabel, (Rect{360, 15, 60, 65}));
    EXPECT_EQ(tablet.leftbarbutton, (Rect{0, 10, 140, 70}));
    EXPECT_EQ(tablet.plusInsideInappplus, (Rect{19, 11, 18, 18}));
}

TEST(PuzzleLayout, SlotRowsForEveryLength) {
    struct Case { int length; double phoneX, phoneStep, tabletX, tabletStep; };
    const Case cases[] = {
        {3, 113, 31, 280, 70}, {4, 82, 31, 210, 70}, {5, 82, 31, 210, 70}, {6, 51, 31, 140, 70},
        {7, 51, 31, 140, 70},  {8, 20, 31, 70, 70},  {9, 20, 31, 70, 70},  {10, 10, 31, 30, 70},
        {11, 2, 29, 10, 70},   {12, 0, 27, 20, 60},
    };
    // Each layout probes another slot: the first shows the start, the second adds one step, and
    // the last adds them all up. Twelve letters on the tablet end at 20 + 11 * 60 = 680. The tall
    // phone shares the phone's x and step and differs in y only.
    for (const auto& c : cases) {
        const auto phone = slotRow(PuzzleLayout::Phone, c.length);
        const auto tall = slotRow(PuzzleLayout::TallPhone, c.length);
        const auto tablet = slotRow(PuzzleLayout::Tablet, c.length);
        // Stops the test here, because the lines below dereference all three rows.
        ASSERT_TRUE(phone && tall && tablet);
        EXPECT_EQ(phone->slot(0), (Rect{c.phoneX, 320, 26, 26})) << c.length;
        EXPECT_EQ(tall->slot(1), (Rect{c.phoneX + c.phoneStep, 350, 26, 26})) << c.length;
        EXPECT_EQ(tablet->slot(c.length - 1), (Rect{c.tabletX + (c.length - 1) * c.tabletStep, 700, 50, 50}));
        EXPECT_EQ(slotStep(PuzzleLayout::Phone, c.length), c.phoneStep);
        EXPECT_EQ(slotStep(PuzzleLayout::Tablet, c.length), c.tabletStep);
    }
    // Lengths 2 and 13 lie just outside the accepted range of 3 to 12, and 0 is the empty word.
    for (int length : {0, 2, 13}) EXPECT_FALSE(slotRow(PuzzleLayout::Phone, length)) << length;
}

// Keys 0 to 6 form the upper row and 7 to 14 the lower one. The tags skip two numbers between the
// rows: key 6 has 17 + 6 = 23, but key 7 has 26 and key 14 has 33.
TEST(PuzzleLayout, KeysStandInTwoRowsTaggedPastTheSlots) {
    struct Case { PuzzleLayout layout; int k; Rect frame; int tag; };
    const Case cases[] = {
        {PuzzleLayout::Phone, 0, {5, 360, 39, 39}, 17},     {PuzzleLayout::Phone, 6, {239, 360, 39, 39}, 23},
        {PuzzleLayout::Phone, 7, {5, 406, 39, 39}, 26},     {PuzzleLayout::Phone, 14, {278, 406, 39, 39}, 33},
        {PuzzleLayout::TallPhone, 0, {5, 420, 39, 39}, 17}, {PuzzleLayout::TallPhone, 14, {278, 476, 39, 39}, 33},
        {PuzzleLayout::Tablet, 0, {30, 800, 78, 78}, 17},   {PuzzleLayout::Tablet, 14, {660, 885, 78, 78}, 33},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyFrame(c.layout, c.k), c.frame) << c.k;
        EXPECT_EQ(keyTag(c.k), c.tag);
        EXPECT_TRUE(isKeyTag(c.tag));
    }
    // The third argument replaces the left edge of the row, not the step. Key 14 stands seven
    // steps of 90 into its row, so 70 + 630 = 700 instead of 30 + 630 = 660.
    EXPECT_EQ(keyFrame(PuzzleLayout::Tablet, 14, 70), (Rect{700, 885, 78, 78}));
    // 16 is the tag of a twelfth answer slot, 24 and 25 fall in the gap between the rows, 34 is
    // one past the last key, and 105 belongs to a hint label.
    for (int tag : {16, 24, 25, 34, 105}) EXPECT_FALSE(isKeyTag(tag)) << tag;
}

// The two phones accept each other's keyboard rows, as 476 on Phone and 406 on TallPhone show, but
// the tablet does not take theirs. Half a point off, as with 360.5, is already Elsewhere, so a
// key's y has to be set exactly.
TEST(PuzzleLayout, KeysAreToldApartByTheirExactY) {
    struct Case { PuzzleLayout layout; double y; KeyPlace place; };
    const Case cases[] = {
        {PuzzleLayout::Phone, 360, KeyPlace::Keyboard},   {PuzzleLayout::Phone, 476, KeyPlace::Keyboard},
        {PuzzleLayout::TallPhone, 406, KeyPlace::Keyboard}, {PuzzleLayout::Phone, 320, KeyPlace::Slot},
        {PuzzleLayout::TallPhone, 350, KeyPlace::Slot},   {PuzzleLayout::Phone, 360.5, KeyPlace::Elsewhere},
        {PuzzleLayout::Phone, 800, KeyPlace::Elsewhere},  {PuzzleLayout::Tablet, 800, KeyPlace::Keyboard},
        {PuzzleLayout::Tablet, 885, KeyPlace::Keyboard},  {PuzzleLayout::Tablet, 700, KeyPlace::Slot},
        {PuzzleLayout::Tablet, 360, KeyPlace::Elsewhere}, {PuzzleLayout::Tablet, 320, KeyPlace::Elsewhere},
    };
    for (const auto& c : cases) EXPECT_EQ(keyPlace(c.layout, c.y), c.place) << c.y;
    // Every key frame and slot row of every layout is recognised for what it is.
    for (auto layout : kLayouts) {
        // Any length from 3 to 12 would do for the slot row, since y does not depend on it;
        // outside that range there is no row to dereference.
        for (int k = 0; k < 15; ++k) EXPECT_EQ(keyPlace(layout, keyFrame(layout, k).y), KeyPlace::Keyboard);
        EXPECT_EQ(keyPlace(layout, slotRow(layout, 5)->y), KeyPlace::Slot);
    }
}

TEST(PuzzleLayout, SolvedWordLettersOnTheLevelCompleteScreen) {
    struct Case { PuzzleLayout layout; int letters; double firstX, lastX, y; };
    const Case cases[] = {
        {PuzzleLayout::Phone, 3, 116, 160, 137},   {PuzzleLayout::TallPhone, 3, 116, 160, 167},
        {PuzzleLayout::Phone, 7, 94, 226, 137},    {PuzzleLayout::Phone, 12, 28, 270, 137},
        {PuzzleLayout::Tablet, 12, 150, 700, 299}, {PuzzleLayout::Tablet, 4, 300, 450, 299},
        {PuzzleLayout::Phone, 1, 72, 72, 137},     {PuzzleLayout::Tablet, 5, 250, 450, 299},
    };
    for (const auto& c : cases) {
        // The function takes the length of the stored text, in which a space stands between
        // letters: "C A T" has 2 * 3 - 1 = 5 characters. Letters stand 22 apart on the phones and
        // 50 on the tablet, so seven on a phone run from 94 to 94 + 6 * 22 = 226.
        const int textLength = 2 * c.letters - 1;
        EXPECT_EQ(solvedLetterX(c.layout, textLength, 0), c.firstX) << c.letters;
        EXPECT_EQ(solvedLetterX(c.layout, textLength, c.letters - 1), c.lastX) << c.letters;
        EXPECT_EQ(solvedLetterY(c.layout), c.y);
    }
}
