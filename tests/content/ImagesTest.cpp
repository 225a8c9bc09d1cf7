/*
 * Decodes the shipped pictures, key faces and screen images and checks that they exist, have the
 * needed size and, for keys, show the right letter. Expected file names come from the answer and
 * alphabet lists, so a new word or key title calls for new art. Key faces are compared by a hash
 * of their pixels, because the tests can't read the letter drawn on them.
 */
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

// Copies the pixels into a string because std::hash accepts strings but not byte vectors. Width
// and height are not part of the hash; checkKeyFaces tests them separately.
std::string hashOf(const content::Picture& p) {
    return std::to_string(std::hash<std::string>{}(std::string(p.rgba.begin(), p.rgba.end())));
}

TEST(Pictures, EveryPuzzleHasFourDecodablePicturesOfTheTileSize) {
    std::vector<std::string> faults;
    for (const auto& word : content::listFile("q_eng"))
        for (int n = 1; n <= 4; ++n) {
            // The number follows the word directly: an entry "tree" needs tree1.jpg to tree4.jpg,
            // each 416 by 300.
            const auto file = word + std::to_string(n) + ".jpg";
            const auto picture = content::decode(content::resources() / "pictures" / file);
            if (!picture) faults.push_back(file + " is missing or broken");
            else if (picture->width != 416 || picture->height != 300)
                faults.push_back(file + " is " + std::to_string(picture->width) + "x" + std::to_string(picture->height));
        }
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

// Every title a key can have: the alphabet entries and the answers' characters.
std::set<std::string> keyTitles(const content::Language& language) {
    // Answers are added character by character, so a symbol used in a word needs a face even if
    // the alphabet lacks it. The set removes the overlap.
    std::set<std::string> titles;
    for (const auto& entry : content::listFile(language.alphabet)) titles.insert(entry);
    for (const auto& answer : content::listFile(language.answers))
        for (const char c : answer) titles.insert(std::string(1, c));
    return titles;
}

// Checks the faces in `folder` and that faces of different letters differ (a face drawn
// without its letter, or with the wrong one, would match another's).
void checkKeyFaces(const std::filesystem::path& folder, const std::set<std::string>& titles, bool russian) {
    std::map<std::string, std::string> letterOfHash;
    for (const auto& title : titles) {
        const auto face = content::decode(folder / (title + ".png"));
        // ASSERT leaves only this helper, not the calling test, so the caller's later checks still
        // run. It must come before the face is dereferenced.
        ASSERT_TRUE(face) << folder.filename() << "/" << title << ".png is missing or broken";
        EXPECT_EQ(face->width, 156) << title;
        EXPECT_EQ(face->height, 156) << title;
        const auto letter = content::displayLetter(title, russian);
        // emplace keeps the first letter stored for a hash. If a later title has the same pixels,
        // fresh is false and both must display the same letter; two titles for one letter may thus
        // share a face.
        const auto [it, fresh] = letterOfHash.emplace(hashOf(*face), letter);
        EXPECT_TRUE(fresh || it->second == letter)
            << title << ".png shows the same face as the key for " << it->second << ", not " << letter;
    }
}

TEST(KeyImages, EveryKeyTitleOfEveryLanguageHasAFace) {
    std::set<std::string> titles;
    // merge leaves titles that are already present in the temporary set, which is then discarded,
    // so a title shared by several languages is checked once.
    for (const auto& language : content::languages()) titles.merge(keyTitles(language));
    checkKeyFaces(content::resources() / "keys", titles, false);
}

TEST(KeyImages, RussianKeysHaveTheirOwnFaces) {
    const auto& russian = content::languages().back();
    // The reference above relies on Russian being the last language. This check stops the test if
    // the order changes, before another language's titles are tried in the Russian folder.
    ASSERT_EQ(russian.code, "ru");
    checkKeyFaces(content::resources() / "ru.lproj", keyTitles(russian), true);
    // The symbols shared with German show Ч and Ю in Russian, Ö and Ü elsewhere.
    for (const char* title : {"*.png", "+.png"}) {
        const auto german = content::decode(content::resources() / "keys" / title);
        const auto cyrillic = content::decode(content::resources() / "ru.lproj" / title);
        ASSERT_TRUE(german && cyrillic) << title;
        // Guards against a copy of the common face in the Russian folder. The hash comparison
        // can't notice that, as it sees one folder at a time.
        EXPECT_NE(german->rgba, cyrillic->rgba) << title;
    }
}

struct ScreenImage {
    const char* name;
    int minWidth, minHeight; // twice the phone frame that shows it (the tablet's for tablet-only art)
};

const ScreenImage kScreenImages[] = {
    {"top-bar.png", 640, 88},       {"top-bar@2x.png", 640, 88},  {"buttonx.png", 64, 64},
    {"coin.png", 40, 40},           {"stage-num.png", 76, 72},    {"stage-num@2x.png", 150, 140},
    {"invite_Friend.png", 500, 96}, {"freecoins.png", 500, 96},   {"frst-pic.png", 306, 230},
    {"rev.png", 60, 60},            {"rem.png", 60, 60},          {"fb.png", 60, 60},
    {"tweet.png", 60, 60},          {"home@2x.png", 100, 60},     {"frameplus.png", 16, 16},
    {"empty.png", 52, 52},          {"coin-button.png", 78, 78},  {"hand1.png", 78, 78},
    {"reward1.png", 352, 280},      {"reward2.png", 352, 280},    {"reward3.png", 352, 280},
    {"reward4.png", 352, 280},      {"reward5.png", 352, 280},    {"tick.png", 50, 50},
};

// Sizes are lower limits, so larger art passes. An image that can't be decoded ends the test at
// once, while one that is too small is reported and the loop goes on.
TEST(ScreenImages, EveryImageTheScreensNameIsThereAndSharp) {
    for (const auto& image : kScreenImages) {
        const auto picture = content::decode(content::resources() / "images" / image.name);
        ASSERT_TRUE(picture) << image.name << " is missing or broken";
        EXPECT_GE(picture->width, image.minWidth) << image.name;
        EXPECT_GE(picture->height, image.minHeight) << image.name;
    }
}

} // namespace
