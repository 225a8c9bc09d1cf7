/*
 * Builds and refreshes the puzzle screen around a level. The constructor registers outlets and
 * actions by name; viewDidLoad then detects the screen height, creates the picture grid and top
 * bar in code and loads the key alphabet. Each appearance either fills in the coin and level
 * labels or, when secondview1 is set, leaves for the previous screen. Frames come from
 * PuzzleLayout through layout(), which depends on the IsIPhone5 flag, so the height check has to
 * run before anything is placed.
 */
#include "mainscreen_qmo.h"

#include "AllLevelsAlert.h"
#include "PuzzleLayout.h"
#include "PuzzleScreenViews.h"
#include "SupportedLanguages.h"

#include "platform/foundation/Bundle.h"
#include "platform/services/RatingPrompt.h"
#include "platform/ui/Application.h"
#include "progress/DataManager.h"

using platform::Button;
using platform::ImageView;
using platform::Label;
using platform::Rect;
using platform::View;

mainscreen_qmo::mainscreen_qmo(std::string nibName) : ViewController(std::move(nibName)) {
    registerInterfaceMembers();
}

void mainscreen_qmo::registerInterfaceMembers() {
    outlet("background", background);
    outlet("helperImage", helperImage);
    outlet("revealLetterbutton", revealLetterbutton);
    outlet("removeSomeLetterButton", removeSomeLetterButton);
    outlet("shuffleButton", shuffleButton);
    outlet("revealWordButton", revealWordButton);
    outlet("cancelButton", cancelButton);
    outlet("takehintview", takehintview);
    outlet("answerwrong", answerwrong);
    const auto hints = hintLabels();
    for (int n = 0; n < 12; ++n) outlet("hint" + std::to_string(n + 1), *hints[n]);

    // The interface file may name an action with or without the selector's colon.
    auto both = [this](const std::string& name, std::function<void(View*)> fn) {
        // The first registration copies fn and the second moves it; in the other order the name
        // with the colon would get an emptied function.
        action(name + ":", fn);
        action(name, std::move(fn));
    };
    both("takehint", [this](View* sender) { takehint(sender); });
    both("takehintPushed", [this](View* sender) { takehintPushed(sender); });
    both("cancel1", [this](View* sender) { cancel1(sender); });
    both("homePushed", [this](View* sender) { homePushed(sender); });
    both("InappPushed", [this](View* sender) { InappPushed(sender); });
}

// Gives the addresses of the members, not copies, so that registration hands outlet the member
// itself. Index n is the label hint n + 1.
std::array<std::shared_ptr<Label>*, 12> mainscreen_qmo::hintLabels() {
    return {&hint1, &hint2, &hint3, &hint4, &hint5, &hint6, &hint7, &hint8, &hint9, &hint10, &hint11, &hint12};
}

// Gives the right phone height only after Setup_Screen_For_IPhone5 has set the flag.
PuzzleLayout mainscreen_qmo::layout() const {
    if (platform::isTablet()) return PuzzleLayout::Tablet;
    return IsIPhone5 ? PuzzleLayout::TallPhone : PuzzleLayout::Phone;
}

void mainscreen_qmo::viewDidLoad() {
    // Must come first: the grid and the top bar both ask layout() for their frames.
    Setup_Screen_For_IPhone5();

    const int level = DataManager::DataManagerSharedInstance().levels_qmo();
    // Levels 5, 10, 15 and so on count as significant events; level 0 is ruled out above because 0
    // % 5 is also 0.
    if (level != 0 && level % 5 == 0) platform::RatingPrompt::shared().userDidSignificantEvent(true);

    // loadAlphabet appends to alphabets, so without this clearing a second load of the view would
    // list each letter twice.
    SelectedButtonsArray.clear();
    returnplace.clear();
    alphabets.clear();
    correctanswercheck.clear();
    revealletterarray.clear();
    layOutPictureGrid();
    loadAlphabet();
    // Needs layOutPictureGrid to have run, since that is where inappplus is created.
    layOutTopBar();
    chk();
}

void mainscreen_qmo::Setup_Screen_For_IPhone5() {
    // Reset before the early return, so tablets and other phone heights end with the flag false.
    IsIPhone5 = false;
    if (!platform::isPhone() || platform::Screen::mainBounds().height != 568) return;
    IsIPhone5 = true;

    using puzzleviews::adjustFrame;
    adjustFrame(view(), [](Rect& f) { f.height = 548; });
    adjustFrame(takehintview, [](Rect& f) { f.height = 548; });
    adjustFrame(background, [](Rect& f) { f.y = 0; f.height = 548; });
    adjustFrame(helperImage, [](Rect& f) { f.y += 20; });
    // Each of the four buttons grows by 10, so each next offset is 10 larger (35, 45, 55, 65) and
    // the gaps between them stay as they were.
    adjustFrame(revealLetterbutton, [](Rect& f) { f.y += 35; f.height += 10; });
    adjustFrame(removeSomeLetterButton, [](Rect& f) { f.y += 45; f.height += 10; });
    adjustFrame(shuffleButton, [](Rect& f) { f.y += 55; f.height += 10; });
    adjustFrame(revealWordButton, [](Rect& f) { f.y += 65; f.height += 10; });
    adjustFrame(cancelButton, [](Rect& f) { f.y += 85; });
    adjustFrame(answerwrong, [](Rect& f) { f.y = 330; });
}

// Creates the grid's buttons and picture frames anew and places them for the current layout.
// inappplus is only made here; layOutTopBar gives it a frame, a handler and a parent.
void mainscreen_qmo::layOutPictureGrid() {
    using puzzleviews::makeButton;
    using puzzleviews::makeImageView;
    inappplus = makeButton("inappplus");
    pic1 = makeButton("pic1");
    pic2 = makeButton("pic2");
    pic3 = makeButton("pic3");
    pic4 = makeButton("pic4");
    takehintButton = makeButton("takehint");
    inApp = makeButton("inApp");
    fb = makeButton("fb");
    revealletterbtn = makeButton("revealletterbtn");
    removesomeletterbtn = makeButton("removesomeletterbtn");
    twitterbtn = makeButton("twitterbtn");

    const auto& frames = puzzleFrames(layout());
    // Copies of the pointers are enough for the buttons, which already exist; the picture frames
    // are listed by address because the loop assigns the members.
    const std::shared_ptr<Button> pictures[] = {pic1, pic2, pic3, pic4};
    std::shared_ptr<ImageView>* pictureFrames[] = {&pic11, &pic12, &pic13, &pic14};
    for (int n = 0; n < 4; ++n) {
        pictures[n]->setFrame(frames.pictures[n]);
        *pictureFrames[n] = makeImageView("pic1" + std::to_string(n + 1), frames.pictureFrames[n], "frst-pic.png");
    }
    revealletterbtn->setFrame(frames.revealletterbtn);
    removesomeletterbtn->setFrame(frames.removesomeletterbtn);
    fb->setFrame(frames.fb);
    twitterbtn->setFrame(frames.twitterbtn);
    takehintButton->setFrame(frames.takehint);
    inApp->setFrame(frames.inApp);

    fb->setImage(platform::Image::named("fb.png"));
    fb->addTouchUpInside(target(&mainscreen_qmo::fbPushed));
    removesomeletterbtn->setImage(platform::Image::named("rem.png"));
    removesomeletterbtn->addTouchUpInside(target(&mainscreen_qmo::removesomeletterPushed));
    revealletterbtn->setImage(platform::Image::named("rev.png"));
    revealletterbtn->addTouchUpInside(target(&mainscreen_qmo::revealletterPushed));
    twitterbtn->setImage(platform::Image::named("tweet.png"));
    twitterbtn->addTouchUpInside(target(&mainscreen_qmo::twitterPushed));

    // pic1 to pic4, takehintButton and inApp have frames by now but are not added to the view in
    // this method.
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
             fb, removesomeletterbtn, revealletterbtn, twitterbtn, pic11, pic12, pic13, pic14})
        view()->addSubview(v);
}

void mainscreen_qmo::loadAlphabet() {
    const auto& language = deviceLanguage();
    // Set before the file is read, so the size can be larger than alphabets when the file is
    // absent or refused. letterkeys::fill clamps its size argument to the entries present.
    alphabets_array_size = language.alphabetSize;
    const auto text = platform::Bundle::main().contentsOfResource(language.alphabetFile, "txt");
    if (!text) return;
    // The whole text is checked before the first entry is added, so the alphabet is taken
    // completely or not at all. The unsigned type matters: where char is signed, no byte would
    // compare as 0x80 or more.
    for (unsigned char c : *text)
        if (c >= 0x80) return; // not ASCII: no letters rather than broken keys
    for (auto& entry : DataManager::parseQuestionList(*text)) alphabets.push_back(std::move(entry));
}

// Creates the bar's views and wires the home and coin buttons. The two labels get only a frame
// here; viewWillAppear styles them, fills them and adds them to the view.
void mainscreen_qmo::layOutTopBar() {
    using puzzleviews::makeImageView;
    leftbarbutton = puzzleviews::makeButton("leftbarbutton");
    const auto& f = topBarFrames(layout());
    bar = makeImageView("bar", f.bar, f.barImage);
    barcoin = makeImageView("barcoin", f.barcoin, "coin.png");
    barlevel = makeImageView("barlevel", f.barlevel, f.barlevelImage);
    barcoinlabel = std::make_shared<Label>();
    barcoinlabel->setIdentifier("barcoinlabel");
    barcoinlabel->setFrame(f.barcoinlabel);
    barlevellabel = std::make_shared<Label>();
    barlevellabel->setIdentifier("barlevellabel");
    barlevellabel->setFrame(f.barlevellabel);
    leftbarbutton->setFrame(f.leftbarbutton);
    inappplus->setFrame(f.inappplus);
    inappplus->addSubview(makeImageView("", f.plusInsideInappplus, "frameplus.png"));

    leftbarbutton->setImage(platform::Image::named("home@2x.png"));
    leftbarbutton->addTouchUpInside(target(&mainscreen_qmo::homebuttonpushed));
    inappplus->setShowsTouchWhenHighlighted(true);
    // The button belongs to this screen, so a strong pointer in its handler would keep both alive
    // for ever. With the weak one, a tap after the screen has gone does nothing.
    inappplus->addTouchUpInside([weak = weak_from_this()](Button& sender) {
        if (auto self = std::static_pointer_cast<mainscreen_qmo>(weak.lock())) self->InappPushed(&sender);
    });

    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{bar, barcoin, barlevel, inappplus, leftbarbutton})
        view()->addSubview(v);
}

void mainscreen_qmo::viewWillAppear(bool) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    if (secondview1) {
        // Back from the level-complete screen: the home screen opens the next level.
        secondview1 = false;
        for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
                 pic1, pic2, pic3, pic4, pic11, pic12, pic13, pic14})
            if (v) v->removeFromSuperview();
        if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
        // The labels are not refreshed, as the screen is on its way out.
        return;
    }
    styleBarLabels();
    reloadCoins();
    // The labels go in after the bar images, which viewDidLoad has already added.
    view()->addSubview(barcoinlabel);
    reloadhint();
    view()->addSubview(barlevellabel);
}

// Both labels must exist, as they are used without a null check; layOutTopBar creates them.
void mainscreen_qmo::styleBarLabels() {
    const auto& f = topBarFrames(layout());
    for (auto* label : {barcoinlabel.get(), barlevellabel.get()}) {
        label->setBackgroundColor(platform::Color::clear());
        label->setTextColor(platform::Color::white());
    }
    barcoinlabel->setBoldSystemFont(f.coinFontSize);
    barlevellabel->setBoldSystemFont(f.levelFontSize);
    barlevellabel->setAdjustsFontSizeToFitWidth(true);
    // On a phone the level number may shrink from 12 to 8 points to fit its label, on a tablet
    // from 30 to 20.
    barlevellabel->setMinimumFontSize(f.levelMinimumFontSize);
    barlevellabel->setTextAlignment(platform::TextAlignment::Center);
}

// Reads the store afresh at each call, so it can be called after any change of the balance. The
// null checks also allow a call before layOutTopBar has made the labels.
void mainscreen_qmo::reloadCoins() {
    auto& store = DataManager::DataManagerSharedInstance();
    if (barcoinlabel) barcoinlabel->setText(std::to_string(store.coins()));
    if (barlevellabel) barlevellabel->setText(std::to_string(store.levels_qmo()));
}

// Portrait either way up only: PuzzleLayout has one set of frames for each screen and none for
// landscape.
bool mainscreen_qmo::shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation o) {
    return o == platform::InterfaceOrientation::Portrait || o == platform::InterfaceOrientation::PortraitUpsideDown;
}

// Lets go of seven outlets. The controls made in code keep their references until viewDidLoad runs
// again and assigns new ones.
void mainscreen_qmo::viewDidUnload() {
    background.reset();
    helperImage.reset();
    revealLetterbutton.reset();
    removeSomeLetterButton.reset();
    shuffleButton.reset();
    revealWordButton.reset();
    cancelButton.reset();
}

