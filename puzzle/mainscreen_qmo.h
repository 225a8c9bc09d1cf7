#pragma once
#include "platform/ui/AlertView.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "puzzle/HintRules.h"
#include "puzzle/PuzzleLayout.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// How buildLetterKeys orders the keys it deals.
enum class KeyOrder { Shuffled, AnswerOrder };

// The puzzle screen: one instance per level. It shows the four pictures, the answer slots and
// the letter keys, takes the player's taps, checks the answer and moves on to the next level.
// Created by the home screen with the interface file "mainscreen_qmo".
class mainscreen_qmo : public platform::ViewController, public platform::AlertViewDelegate {
public:
    explicit mainscreen_qmo(std::string nibName = "mainscreen_qmo");
    const char* className() const override { return "mainscreen_qmo"; }

    // Screen life cycle.
    void viewDidLoad() override;
    void Setup_Screen_For_IPhone5();
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation o) override;
    void viewDidUnload() override;

    // The level: pick, pictures, slots and keys.
    void chk();
    void buildLetterKeys(int count, KeyOrder order, double tabletFirstX = 30);
    void shuffle(std::vector<std::string>& keys, const std::vector<std::string>& reference);

    // Letter input and the answer check.
    void letterPushed(platform::Button& sender);
    void removePushed(platform::ViewController* sender);
    void hideWrong();

    // Level advance.
    void chkanswer();
    void gameover();

    // Navigation and picture zoom.
    void homebuttonpushed();
    void homePushed(platform::View* sender);
    void InappPushed(platform::View* sender);
    void reloadCoins();
    void buttonPushed(platform::Button& sender);
    void answerPushed(platform::Button& sender);

    // Hint purchase.
    void revealletterPushed();
    void removesomeletterPushed();
    void takehint(platform::View* sender);
    void takehintPushed(platform::View* sender);
    void cancel1(platform::View* sender);
    void alertView_clickedButtonAtIndex(platform::AlertView& alertView, int buttonIndex) override;

    // Hint application.
    void reloadhint();
    std::string revealhint(int position, const std::string& word);
    // Takes every letter key off the screen, those standing in the slots too.
    void clearLetterKeys();
    // Deals `count` shuffled keys: the answer's letters and fresh fillers.
    void rebuildLetterKeys(int count, double tabletFirstX);
    // Deals the answer's letters alone, in answer order.
    void dealAnswerKeys();

    // Sharing.
    void fbPushed();
    void fbing();
    void promptUserWithAccountName();
    void twitterPushed();
    void tweee();

    // Controls made in code. The hint-panel button is `takehint` on screen (its identifier);
    // the member carries a suffix because `takehint` is also the panel buttons' action.
    std::shared_ptr<platform::Button> pic1, pic2, pic3, pic4;
    std::shared_ptr<platform::ImageView> pic11, pic12, pic13, pic14;
    std::shared_ptr<platform::Button> revealletterbtn, removesomeletterbtn, fb, twitterbtn;
    std::shared_ptr<platform::Button> inApp, takehintButton;
    std::shared_ptr<platform::ImageView> bar;
    std::shared_ptr<platform::Button> leftbarbutton;
    std::shared_ptr<platform::ImageView> barcoin, barlevel;
    std::shared_ptr<platform::Label> barcoinlabel, barlevellabel;
    std::shared_ptr<platform::Button> inappplus;

    // Outlets of the interface file.
    std::shared_ptr<platform::ImageView> background, helperImage;
    std::shared_ptr<platform::Button> revealLetterbutton, removeSomeLetterButton, shuffleButton, revealWordButton;
    std::shared_ptr<platform::Button> cancelButton;
    std::shared_ptr<platform::View> takehintview;
    std::shared_ptr<platform::ImageView> answerwrong;
    std::shared_ptr<platform::Label> hint1, hint2, hint3, hint4, hint5, hint6, hint7, hint8, hint9, hint10,
        hint11, hint12;

    // The level in play.
    std::string namestring;
    std::string namestring_otherlang;
    std::string hintanswer;
    int ans = 0;
    int hintanswerlength = 0;
    int questionpicked1 = 0;
    std::vector<std::string> alphabets;
    int alphabets_array_size = 0;

    // Keys placed in the slots, their home frames and their titles, in placement order.
    std::vector<std::shared_ptr<platform::Button>> SelectedButtonsArray;
    std::vector<platform::Rect> returnplace;
    std::vector<std::string> correctanswercheck;
    int anscount = 0;   // x of the next free slot
    int anscount1 = 0;  // keys placed

    std::vector<int> revealletterarray;
    int showhowmanyletters1 = 0;

    bool IsIPhone5 = false;
    bool chk1 = false;          // a picture is zoomed
    bool secondview1 = false;   // the level-complete screen was pushed from here
    std::shared_ptr<platform::Image> im;  // the last screenshot

private:
    void registerInterfaceMembers();
    void layOutPictureGrid();
    void loadAlphabet();
    void layOutTopBar();
    void styleBarLabels();
    void layOutSlotRow();
    void centreHintLabels();
    void flyKey(platform::Button& key, platform::Rect frame, double firstTurn);
    void rightAnswer();
    void showWrongAnswer();
    void setSlotsHidden(bool hidden);
    void buyHint(hints::Hint hint);
    void showHintAlert(const std::string& title, const std::string& message, bool offerCoins);
    void revealLetter();
    void removeSomeLetters();
    void refund(hints::Hint hint);
    PuzzleLayout layout() const;
    std::shared_ptr<platform::View> slotView(int tag);
    // hint1 to hint12, the label over answer position 0 to 11.
    std::array<std::shared_ptr<platform::Label>*, 12> hintLabels();

    // The answer has been counted; no further tap may count it again.
    bool solved_ = false;
    // Nothing is left to play: the screen shows the all-levels alert instead of a level.
    bool noPuzzleLeft_ = false;
};
