/*
 * Builds the compose sheet in code and sees it through to a single ending. loadView reads the
 * draft, the bar style and the screen size once, so recipients, subject and style have to be set
 * before the view loads for the sheet to show them. The two buttons lead to send or cancel, and
 * both end in finish, which passes the result to the delegate or, without one, dismisses the
 * sheet. The finished_ flag makes a later send or cancel do nothing.
 */
#include "platform/services/MailComposer.h"
#include "platform/services/SheetLayout.h"

#include "platform/foundation/LocalizedStrings.h"

#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kBarHeight = 44;
constexpr double kCardRadius = 12;
const Color kCardColor{0.97f, 0.97f, 0.98f, 1};
const Color kInk{0.1f, 0.1f, 0.12f, 1};
const Color kGrey{0.45f, 0.45f, 0.5f, 1};
const Color kRule{0.82f, 0.82f, 0.85f, 1};

Color barColor(BarStyle style) { return style == BarStyle::Black ? Color{0.05f, 0.05f, 0.06f, 1} : Color{0.9f, 0.9f, 0.92f, 1}; }
Color barInk(BarStyle style) { return style == BarStyle::Black ? Color::white() : Color{0.0f, 0.45f, 0.95f, 1}; }

// The composer's card: a rounded panel whose top is the navigation bar.
class ComposerCard : public View {
public:
    ComposerCard(Rect frame, BarStyle style) : View(frame), style_(style) {}
    void drawContent(Canvas& canvas, const Affine& toWindow, float alpha) const override {
        const Rect b = bounds();
        canvas.fillRoundedRect(b, kCardRadius, toWindow, kCardColor, alpha);
        canvas.fillRoundedRect({0, 0, b.width, kBarHeight}, kCardRadius, toWindow, barColor(style_), alpha);
        // The fill above rounds the bar's lower corners too. This square fill from y 22 to 44
        // covers them, so only the corners shared with the card's top stay round.
        canvas.fillRect({0, kBarHeight / 2, b.width, kBarHeight / 2}, toWindow, barColor(style_), alpha);
    }

private:
    BarStyle style_;
};

std::shared_ptr<View> makeRule(double y, double width) {
    auto rule = std::make_shared<View>(Rect{16, y, width - 32, 1});
    rule->setBackgroundColor(kRule);
    rule->setUserInteractionEnabled(false);
    return rule;
}

// The separator goes in once there is text before it, so one recipient stands alone, none gives an
// empty string, and "a", "b" give "a, b".
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

} // namespace

bool MailComposeViewController::canSendMail() { return MailHandler::shared().canSendMail(); }

void MailComposeViewController::loadView() {
    const Rect screen = Screen::mainBounds();
    auto root = std::make_shared<View>(Rect{0, 0, screen.width, screen.height});
    root->setIdentifier("mailComposer");
    // The root covers the whole screen and dims what lies behind the card.
    root->setBackgroundColor(Color{0, 0, 0, 0.45f});

    const double width = std::min(300.0, screen.width - 20), height = 180;
    // The card sits a little above the middle. On a 320 by 480 screen it is 300 wide, x is 20 / 2
    // = 10, and y is 300 / 2.5 = 120, leaving 180 below. Rounding keeps its edges on whole units.
    auto card = std::make_shared<ComposerCard>(
        Rect{std::round((screen.width - width) / 2), std::round((screen.height - height) / 2.5), width, height},
        barStyle_);
    const Color ink = barInk(barStyle_);
    card->addSubview(makeSheetLabel({80, 0, width - 160, kBarHeight}, localizedString("New Message"), Font{17, true},
                                    barStyle_ == BarStyle::Black ? Color::white() : kInk, TextAlignment::Center));

    // Returns the button already added to the card, so that each caller only has to attach its
    // action.
    auto button = [&](Rect frame, const std::string& title, const char* id, bool bold) {
        auto b = std::make_shared<Button>();
        b->setFrame(frame);
        b->setIdentifier(id);
        b->setTitle(title);
        b->setTitleColor(ink);
        b->setTitleFont(Font{16, bold});
        card->addSubview(b);
        return b;
    };
    const auto self = std::static_pointer_cast<MailComposeViewController>(shared_from_this());
    // The controller owns the view, which owns the buttons and their actions. A strong pointer
    // captured there would close a cycle and keep the composer alive for good. shared_from_this
    // also means the controller must be held by a shared_ptr before its view loads.
    const std::weak_ptr<MailComposeViewController> weak = self;
    button({6, 7, 72, 30}, localizedString("Cancel"), "mailCancelButton", false)->addTouchUpInside([weak](Button&) {
        if (const auto composer = weak.lock()) composer->cancel();
    });
    button({width - 78, 7, 72, 30}, localizedString("Send"), "mailSendButton", true)->addTouchUpInside([weak](Button&) {
        if (const auto composer = weak.lock()) composer->send();
    });

    // Field names shrink rather than run into their values in longer languages.
    auto fieldName = [&](Rect frame, const char* english) {
        auto label = makeSheetLabel(frame, localizedString(english), Font{15, false}, kGrey);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumFontSize(9);
        card->addSubview(label);
    };
    fieldName({16, 56, 40, 22}, "To:");
    auto to = makeSheetLabel({56, 56, width - 72, 22}, joined(draft_.toRecipients), Font{15, false}, kInk);
    to->setIdentifier("mailToLabel");
    to->setAdjustsFontSizeToFitWidth(true);
    to->setMinimumFontSize(9);
    card->addSubview(to);
    card->addSubview(makeRule(86, width));
    fieldName({16, 94, 64, 22}, "Subject:");
    auto subject = makeSheetLabel({80, 94, width - 96, 22}, draft_.subject, Font{15, true}, kInk);
    subject->setIdentifier("mailSubjectLabel");
    card->addSubview(subject);
    card->addSubview(makeRule(124, width));
    auto note = makeSheetLabel({16, 132, width - 32, 36}, localizedString("Send opens your own mail program with this message."),
                               Font{12, false}, kGrey, TextAlignment::Center);
    note->setNumberOfLines(2);
    card->addSubview(note);

    root->addSubview(card);
    setView(root);
}

void MailComposeViewController::send() {
    if (finished_) return;
    std::string error;
    const MailComposeResult result = MailHandler::shared().send(draft_, error);
    finish(result, error);
}

void MailComposeViewController::cancel() {
    if (finished_) return;
    finish(MailComposeResult::Cancelled, "");
}

// Callers check finished_ first. It is set before the delegate is told, so a send or cancel made
// from inside the delegate's callback returns at once and the delegate hears of one ending.
void MailComposeViewController::finish(MailComposeResult result, const std::string& error) {
    finished_ = true;
    // The delegate dismisses the composer, which may let go of the last reference to it.
    const auto self = shared_from_this();
    if (const auto delegate = delegate_.lock())
        delegate->mailComposeController_didFinishWithResult_error(*this, result, error);
    else
        dismissViewController(true); // nobody to tell: the sheet must not stay up
}

} // namespace platform
