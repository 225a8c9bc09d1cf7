#pragma once
#include "platform/ui/Controls.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

// The level-complete screen: a reward picture, the new level and the solved word, whose
// letters fly into place and wobble. Continue goes back to the puzzle screen; once every level
// is played it shows the all-levels alert instead. Interface file "questions".
class questions : public platform::ViewController {
public:
    explicit questions(std::string nibName = "questions");
    const char* className() const override { return "questions"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void Setup_Screen_For_IPhone5();
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation o) override;
    void viewDidUnload() override;

    // Shows `letter` on the label tagged `tag` and flies it to `x` on the word's line.
    void doanimate(const std::string& letter, int x, int tag);
    void wobbleEnded_finished_context(const std::string& animationID, bool finished, platform::View* context);
    void back(platform::View* sender);
    // The invite flow of this screen.
    void test(platform::View* sender);

    std::shared_ptr<platform::ImageView> image;
    std::shared_ptr<platform::Label> challengefriendlabel;
    std::weak_ptr<platform::Label> thewordwas;
    std::weak_ptr<platform::ImageView> background;
    std::weak_ptr<platform::Button> continueButton;
    std::shared_ptr<platform::Label> lbl;
    // Used by the invite flow: its progress overlay and its friend picker.
    std::shared_ptr<platform::View> hud;
    std::shared_ptr<platform::ViewController> detailViewController;

private:
    void showLetters();
};
