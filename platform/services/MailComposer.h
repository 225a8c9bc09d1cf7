#pragma once
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class MailComposeViewController;

// How a composer ended.
enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

enum class BarStyle { Default = 0, Black = 1 };

// What the player is about to send.
struct MailDraft {
    std::vector<std::string> toRecipients; // each "Name <address>" or a bare address
    std::string subject;
};

// Told once when a composer ends; the composer is dismissed by whoever presented it.
class MailComposeDelegate {
public:
    virtual ~MailComposeDelegate() = default;
    virtual void mailComposeController_didFinishWithResult_error(MailComposeViewController& controller,
                                                                MailComposeResult result, const std::string& error) = 0;
};

// Where a written mail goes. The desktop's hands it to the player's own mail program; tests
// install a recorder.
class MailHandler {
public:
    virtual ~MailHandler() = default;
    virtual bool canSendMail() = 0;
    // Hands the draft over; `error` says why when the result is Failed.
    virtual MailComposeResult send(const MailDraft& draft, std::string& error) = 0;

    // The installed handler, else the desktop's.
    static MailHandler& shared();
    // nullptr: the desktop's again.
    static void setShared(std::shared_ptr<MailHandler> handler);
};

// The mail composer, presented modally: a sheet with the recipients and the subject and the
// buttons "Cancel" (mailCancelButton) and "Send" (mailSendButton). "Send" hands the draft to
// the mail handler; either button ends the composer once, reporting to the mail delegate.
class MailComposeViewController : public ViewController {
public:
    static bool canSendMail();

    MailComposeViewController() = default;
    const char* className() const override { return "MailComposeViewController"; }

    void setMailComposeDelegate(std::weak_ptr<MailComposeDelegate> delegate) { delegate_ = std::move(delegate); }
    void setSubject(std::string subject) { draft_.subject = std::move(subject); }
    void setToRecipients(std::vector<std::string> recipients) { draft_.toRecipients = std::move(recipients); }
    void setNavigationBarStyle(BarStyle style) { barStyle_ = style; }
    BarStyle navigationBarStyle() const { return barStyle_; }
    const MailDraft& draft() const { return draft_; }

    void loadView() override;
    void send();
    void cancel();

private:
    void finish(MailComposeResult result, const std::string& error);

    std::weak_ptr<MailComposeDelegate> delegate_;
    MailDraft draft_;
    BarStyle barStyle_ = BarStyle::Default;
    bool finished_ = false;
};

// mailto:address,address?subject=... with every reserved character percent-encoded; display
// names are left out, as a mailto URL holds bare addresses.
std::string mailtoURL(const MailDraft& draft);
// The address of "Name <address>", or the whole text without surrounding blanks.
std::string mailAddressOf(const std::string& recipient);

} // namespace platform
