/*
 * Checks the interface JSON files of five screens, each in a phone and a tablet form. Before a
 * test runs, the fixture parses one file and flattens its view tree into a list of controls that
 * remember the outlets enclosing them. The tests walk that list to check classes, frames and
 * images, the outlets, tags and actions a screen needs, tags that would clash with views made in
 * code, and texts without a translation.
 */
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

using nlohmann::json;

namespace {

// One control of a file, with the outlets of the controls that hold it.
struct Control {
    // Points into the parsed document, so it is valid only while that document is neither replaced
    // nor changed.
    const json* node;
    // Ordered from the outermost holder inwards; holders without an outlet leave no entry.
    std::vector<std::string> holders;
    std::string outlet() const { return node->value("outlet", ""); }
    std::string cls() const { return node->value("class", ""); }
    std::optional<int> tag() const {
        return node->contains("tag") ? std::optional<int>((*node)["tag"].get<int>()) : std::nullopt;
    }
    std::string action() const {
        std::string a = node->value("action", "");
        if (!a.empty() && a.back() == ':') a.pop_back(); // the selector's colon is optional
        return a;
    }
};

// Walks the tree depth first, a parent before its subviews. The control is stored before its own
// outlet joins the list, so it never counts as its own holder, and the list is passed by value, so
// what one branch adds does not reach its siblings. A button inside takehintview therefore lists
// takehintview, while takehintview itself does not.
void flatten(const json& node, std::vector<std::string> holders, std::vector<Control>& out) {
    out.push_back({&node, holders});
    if (node.contains("outlet")) holders.push_back(node["outlet"].get<std::string>());
    if (const auto it = node.find("subviews"); it != node.end())
        for (const auto& sub : *it) flatten(sub, holders, out);
}

struct File {
    std::string name;
    bool tablet;
    std::string fileName() const { return name + (tablet ? "~ipad" : "") + ".json"; }
    friend void PrintTo(const File& f, std::ostream* os) { *os << f.fileName(); }
};

class InterfaceFile : public testing::TestWithParam<File> {
protected:
    void SetUp() override {
        doc_ = content::jsonFile(content::resources() / "interfaces" / GetParam().fileName());
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on the
        // view being there.
        ASSERT_TRUE(doc_.is_object() && doc_.contains("view")) << "want an object with \"view\"";
        flatten(doc_["view"], {}, controls_);
    }
    // Scans the whole list instead of stopping at the first match, so that an outlet held twice is
    // reported; the last match is then returned, or null when there is none.
    const Control* outlet(const std::string& name) const {
        const Control* found = nullptr;
        for (const auto& c : controls_)
            if (c.outlet() == name) {
                EXPECT_EQ(found, nullptr) << "two controls hold the outlet " << name;
                found = &c;
            }
        return found;
    }
    // The outlet exists, is of the class, and (when given) has the tag and the action.
    void expectOutlet(const std::string& name, const std::string& cls, std::optional<int> tag = std::nullopt,
                      const std::string& action = "") const {
        const Control* c = outlet(name);
        ASSERT_NE(c, nullptr) << "no outlet " << name;
        EXPECT_EQ(c->cls(), cls) << name;
        if (tag) {
            // Compares two optionals, so a control with no tag fails here as well.
            EXPECT_EQ(c->tag(), tag) << name;
        }
        if (!action.empty()) {
            EXPECT_EQ(c->action(), action) << name;
        }
    }
    std::vector<const Control*> withAction(const std::string& action) const {
        std::vector<const Control*> out;
        for (const auto& c : controls_)
            if (c.action() == action) out.push_back(&c);
        return out;
    }
    json doc_;
    std::vector<Control> controls_;
};

TEST_P(InterfaceFile, IsAWholeScreenOfKnownControlsAndImages) {
    const auto& root = doc_["view"];
    EXPECT_EQ(root.value("class", ""), "View");
    EXPECT_EQ(root["frame"], GetParam().tablet ? json({0, 0, 768, 1004}) : json({0, 0, 320, 460}));
    static const std::set<std::string> classes{"View", "ImageView", "Button", "Label", "ActivityIndicator",
                                               "TableView"};
    for (const auto& c : controls_) {
        EXPECT_TRUE(classes.count(c.cls())) << "unknown class " << c.node->dump();
        const auto& frame = (*c.node)["frame"];
        ASSERT_TRUE(frame.is_array() && frame.size() == 4) << c.node->dump();
        EXPECT_TRUE(frame[2].get<double>() >= 0 && frame[3].get<double>() >= 0) << c.node->dump();
        for (const char* key : {"image", "backgroundImage"})
            if (c.node->contains(key)) {
                const auto name = (*c.node)[key].get<std::string>();
                // Decoding the image, not just looking for it, also catches a file that exists but
                // cannot be read as a picture.
                EXPECT_TRUE(content::decode(content::resources() / "images" / name)) << name << " is missing";
            }
    }
}

// Picks the expectations by screen name, the same ones for the phone and the tablet form. A name
// added to allFiles without a branch here ends in the failure at the bottom.
TEST_P(InterfaceFile, ProvidesTheScreensOutletsTagsAndActions) {
    const std::string& screen = GetParam().name;
    if (screen == "ViewController") {
        expectOutlet("playButton_qmo", "Button", std::nullopt, "buttonPushed");
        expectOutlet("freeCoins", "Button", std::nullopt, "test");
        expectOutlet("disclaimerLabe", "Label");
    } else if (screen == "mainscreen_qmo") {
        expectOutlet("background", "ImageView");
        expectOutlet("answerwrong", "ImageView");
        EXPECT_TRUE(outlet("answerwrong")->node->value("hidden", false));
        expectOutlet("takehintview", "View");
        EXPECT_TRUE(outlet("takehintview")->node->value("hidden", false));
        const char* hints[] = {"revealLetterbutton", "removeSomeLetterButton", "shuffleButton", "revealWordButton"};
        // The tag is the position in the array plus one: revealLetterbutton has 1 and
        // revealWordButton has 4, and all four share the action takehint.
        for (int t = 1; t <= 4; ++t) expectOutlet(hints[t - 1], "Button", t, "takehint");
        expectOutlet("cancelButton", "Button", std::nullopt, "cancel1");
        expectOutlet("helperImage", "ImageView");
        for (const char* inPanel : {"helperImage", "revealLetterbutton", "removeSomeLetterButton", "shuffleButton",
                                    "revealWordButton", "cancelButton"}) {
            const auto& holders = outlet(inPanel)->holders;
            EXPECT_NE(std::find(holders.begin(), holders.end(), "takehintview"), holders.end()) << inPanel;
        }
        // hint1 carries tag 105 and hint12 carries 116.
        for (int n = 1; n <= 12; ++n) expectOutlet("hint" + std::to_string(n), "Label", 104 + n);
    } else if (screen == "questions") {
        expectOutlet("image", "ImageView");
        expectOutlet("challengefriendlabel", "Label");
        expectOutlet("thewordwas", "Label");
        expectOutlet("background", "ImageView");
        expectOutlet("continueButton", "Button", std::nullopt, "back");
        EXPECT_EQ(withAction("test").size(), 1u) << "one invite button";
        std::set<int> letters;
        // The set drops repeated tags, so a size of 12 means each number from 300 to 311 occurs at
        // least once.
        for (const auto& c : controls_)
            if (c.cls() == "Label" && c.tag() && *c.tag() >= 300 && *c.tag() <= 311) letters.insert(*c.tag());
        EXPECT_EQ(letters.size(), 12u) << "letter labels 300 to 311";
    } else if (screen == "inappclasses") {
        for (const char* name : {"BackgroundImage", "TitleImage"}) expectOutlet(name, "ImageView");
        for (const char* name : {"Button350Coins", "Button750Coins", "Button2500Coins", "Button6000Coins",
                                 "Button15000Coins", "Button30000Coins", "Button90000Coins"})
            expectOutlet(name, "Button");
        expectOutlet("ButtonCancel", "Button", std::nullopt, "cancel");
        std::multiset<int> packs;
        // A multiset keeps repeats, so two buttons with the same number fail the comparison, and a
        // button without a tag enters as 0 and fails it too.
        for (const auto* c : withAction("purchase")) packs.insert(c->tag().value_or(0));
        EXPECT_EQ(packs, (std::multiset<int>{1, 2, 3, 4, 5, 6})) << "one pack button per pack number";
    } else if (screen == "DetailViewController") {
        expectOutlet("table", "TableView");
    } else {
        FAIL() << "no expectations for " << screen;
    }
}

// The screens find their own views by tag (pictures 1 to 4, slots from 5, keys 17 to 33, hint
// labels from 105, solved letters from 300); a control of the file with such a tag would be
// found instead.
TEST_P(InterfaceFile, LeavesTheTagsOfCodeMadeViewsFree) {
    for (const auto& c : controls_) {
        const auto tag = c.tag();
        if (!tag || *tag == 0) continue;
        const auto& holders = c.holders;
        const bool inPanel = std::find(holders.begin(), holders.end(), "takehintview") != holders.end();
        // Tags 1 to 4 are also those of the pictures, so they are let through only inside the hint
        // panel or, below, as pack numbers of inappclasses.
        const bool hintButton = *tag >= 1 && *tag <= 4 && inPanel;
        // Outlet and tag have to agree: tag 107 is accepted only on hint3.
        const bool hintLabel = *tag >= 105 && *tag <= 116 && c.outlet() == "hint" + std::to_string(*tag - 104);
        const bool packButton = GetParam().name == "inappclasses" && *tag >= 1 && *tag <= 6;
        const bool solvedLetter = GetParam().name == "questions" && *tag >= 300 && *tag <= 311;
        EXPECT_TRUE(hintButton || hintLabel || packButton || solvedLetter) << "tag " << *tag << ": " << c.node->dump();
    }
}

// The loader shows a file's texts through the localization table of the player's language.
TEST_P(InterfaceFile, EveryTextHasATranslationInEveryTable) {
    for (const char* code : {"fr", "es", "pt", "de", "nl", "it", "ru"}) {
        const auto table =
            content::jsonFile(content::resources() / (std::string(code) + ".lproj") / "Localizable.json");
        for (const auto& c : controls_)
            for (const char* key : {"title", "text"}) {
                const auto text = c.node->value(key, "");
                // Texts without a letter, such as 100 or +, need no entry. The lambda takes
                // unsigned char because std::isalpha is undefined for negative values, which the
                // bytes of UTF-8 letters can be as plain char.
                const bool words =
                    std::any_of(text.begin(), text.end(), [](unsigned char ch) { return std::isalpha(ch); });
                if (words) {
                    EXPECT_TRUE(table.contains(text)) << code << " has no entry for \"" << text << '"';
                }
            }
    }
}

// Five names in two forms give ten parameters, so each test above runs ten times.
std::vector<File> allFiles() {
    std::vector<File> out;
    for (const char* name : {"ViewController", "mainscreen_qmo", "questions", "inappclasses", "DetailViewController"})
        for (const bool tablet : {false, true}) out.push_back({name, tablet});
    return out;
}

// GoogleTest allows only letters, digits and underscores in these names, so the suffix stands in
// for the ~ipad of the file name.
INSTANTIATE_TEST_SUITE_P(Screens, InterfaceFile, testing::ValuesIn(allFiles()), [](const auto& info) {
    return info.param.name + (info.param.tablet ? "_tablet" : "_phone");
});

} // namespace
