/*
 * Sends feedback by mail from the home screen. The contact button either shows an alert, when the
 * device cannot send mail, or presents a composer filled with subject and recipient and with this
 * controller as its delegate. The composer reports back through the didFinish callback, which
 * dismisses it.
 */
#include "home/ViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"

namespace {

// "Name <address>" of the feedback mailbox.
std::string feedbackRecipient() {
    const std::string recipient = platform::Settings::shared().string("feedbackRecipient");
    if (recipient.empty()) platform::log("settings: feedbackRecipient is not set");
    return recipient;
}

} // namespace

void ViewController::presentMailCoposerForContactUs() {
    // Checked before a composer is made; on this path nothing is presented, so no finish callback
    // follows.
    if (!platform::MailComposeViewController::canSendMail()) {
        auto alert = std::make_shared<platform::AlertView>("Marrowby", "Kindly Configure Your Email in Settings",
                                                           nullptr, "OK");
        alert->show();
        return;
    }
    auto composer = std::make_shared<platform::MailComposeViewController>();
    // shared_from_this() yields a base-class pointer, hence the cast; the controller must already
    // be owned by a shared_ptr here.
    composer->setMailComposeDelegate(std::static_pointer_cast<ViewController>(shared_from_this()));
    composer->setSubject("Feedback Quillmere");
    composer->setToRecipients({feedbackRecipient()});
    composer->setNavigationBarStyle(platform::BarStyle::Black);
    presentViewController(composer, true);
}

void ViewController::mailComposeController_didFinishWithResult_error(platform::MailComposeViewController&,
                                                                    platform::MailComposeResult result,
                                                                    const std::string&) {
    // On the desktop a failure means the mail program could not be started; the player is told.
    if (result == platform::MailComposeResult::Failed) {
        auto alert = std::make_shared<platform::AlertView>(
            "Email", "Sending Failed Please Check Your Email settings",
            std::static_pointer_cast<ViewController>(shared_from_this()), "OK");
        alert->show();
    }
    // Runs for every result, after the failure alert if there is one.
    dismissViewController(true);
}
