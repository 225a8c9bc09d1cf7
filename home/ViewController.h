#pragma once
#include "platform/services/MailComposer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

// The home screen, the root of the navigation stack: a top bar with the contact button, the
// coin balance and the level over the interface file's play and free-coins buttons. While
// `firstscreen_qmo` is set it does not stay: each appearance pushes a new puzzle screen.
class ViewController : public platform::ViewController,
                       public platform::AlertViewDelegate,
                       public platform::MailComposeDelegate {
public:
    explicit ViewController(std::string nibName = "ViewController");
    const char* className() const override { return "ViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation o) override;
    void Setup_Screen_For_IPhone5();

    // Pushes a new puzzle screen (the play button; also sent by the screen itself).
    void buttonPushed(platform::View* sender);
    // The contact button: the feedback mail.
    void presentMailCoposerForContactUs();
    // The composer ended: it is dismissed, whatever the result.
    void mailComposeController_didFinishWithResult_error(platform::MailComposeViewController& controller,
                                                        platform::MailComposeResult result,
                                                        const std::string& error) override;
    // The free-coins button: the friend invite, and the handler of its offer prompt.
    void test(platform::View* sender);
    void alertView_clickedButtonAtIndex(platform::AlertView& alertView, int buttonIndex) override;

    // Outlets of the interface file.
    std::weak_ptr<platform::Button> freeCoins;
    std::shared_ptr<platform::Label> disclaimerLabe;
    std::shared_ptr<platform::Button> playButton_qmo;

    // The top bar, made in code unless the view loads while `firstscreen_qmo` is set.
    std::shared_ptr<platform::ImageView> bar;
    std::shared_ptr<platform::Button> rightbarbutton;
    std::shared_ptr<platform::ImageView> barcoin;
    std::shared_ptr<platform::Label> barcoinlabel;
    std::shared_ptr<platform::ImageView> barlevel;
    std::shared_ptr<platform::Label> barlevellabel;

    // Used by the invite flow: its progress overlay and its friend picker, made once and reused.
    std::shared_ptr<platform::View> hud;
    std::shared_ptr<platform::ViewController> detailViewController;

private:
    void makeTopBar();
    void fillTopBarLabels();
};
