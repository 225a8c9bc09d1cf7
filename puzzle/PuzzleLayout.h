#pragma once
#include "platform/ui/Geometry.h"

#include <array>
#include <optional>

// Where the puzzle and level-complete screens put their code-made controls, in points, for
// the three screens the game knows: the 480-point phone, the 568-point phone and the tablet.
enum class PuzzleLayout { Phone, TallPhone, Tablet };

struct PuzzleFrames {
    std::array<platform::Rect, 4> pictures;      // pic1 to pic4
    std::array<platform::Rect, 4> pictureFrames; // pic11 to pic14
    platform::Rect revealletterbtn, removesomeletterbtn, fb, twitterbtn, takehint, inApp;
    platform::Rect zoomedPicture;                // covers the whole grid
};
const PuzzleFrames& puzzleFrames(PuzzleLayout layout);

struct TopBarFrames {
    platform::Rect bar;
    const char* barImage;
    platform::Rect leftbarbutton, barcoin, barcoinlabel, barlevel;
    const char* barlevelImage;
    platform::Rect barlevellabel, inappplus;
    platform::Rect plusInsideInappplus; // relative to inappplus
    double coinFontSize, levelFontSize, levelMinimumFontSize;
};
// The same on both phone heights.
const TopBarFrames& topBarFrames(PuzzleLayout layout);

// The answer slots of an answer of `length` letters: slot i stands at startX + i * step.
struct SlotRow {
    double startX, step, y, size;
    platform::Rect slot(int i) const { return {startX + i * step, y, size, size}; }
};
// Only answers of 3 to 12 letters have a slot row.
std::optional<SlotRow> slotRow(PuzzleLayout layout, int length);
// How far a placed key moves the next free slot; also defined for lengths without a row.
double slotStep(PuzzleLayout layout, int length);
double slotY(PuzzleLayout layout);
double slotSize(PuzzleLayout layout);

// Letter key k (0 based): seven on the first row, the rest on the second. On the tablet the
// first column may start at another x.
platform::Rect keyFrame(PuzzleLayout layout, int k, double tabletFirstX = 30);
int keyTag(int k);
bool isKeyTag(int tag);

// Where a key stands, told by the exact y of its frame. A phone recognises the rows of both
// phone heights.
enum class KeyPlace { Keyboard, Slot, Elsewhere };
KeyPlace keyPlace(PuzzleLayout layout, double y);

// The solved word on the level-complete screen: letter k of a word whose displayed text has
// `textLength` characters (letters and the spaces between them).
double solvedLetterX(PuzzleLayout layout, int textLength, int k);
double solvedLetterY(PuzzleLayout layout);
