/*
 * Follows the contact button of a launched game through to the mail handler, using a recording
 * handler in some tests and the desktop one in others. A tap either explains that mail is not set
 * up or puts a composer on the window's modal stack. The composer's buttons then cancel or hand a
 * draft to the handler, and a failed result brings up an "Email" alert. Handler and URL opener are
 * shared objects, so the tests set them after the launch.
 */
#include "WebWorld.h"

#include "platform/foundation/Preferences.h"
#include "platform/host/LoggingUrlOpener.h"
#include "platform/services/MailComposer.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using platform::MailComposeResult;
using webtest::LaunchedGame;

// The composer keeps this text whole, while the mailto link takes just the address between the
// angle brackets.
const char* const kRecipient = "Torvanta Feedback <feedback@torvanta.example>";

// Stands in for the player's mail program.
class RecordingMailHandler final : public platform::MailHandler {
public:
    // `canSend` decides whether the contact button opens a composer at all; `result` matters only
    // once a draft has been handed over.
    RecordingMailHandler(bool canSend, MailComposeResult result) : canSend_(canSend), result_(result) {}
    bool canSendMail() override { return canSend_; }
    MailComposeResult send(const platform::MailDraft& draft, std::string& error) override {
        // Recorded before the result is considered, so a failed send leaves a draft as well. The
        // Failed case further down counts on finding one.
        drafts.push_back(draft);
        if (result_ == MailComposeResult::Failed) error = "no mail program";
        return result_;
    }
    std::vector<platform::MailDraft> drafts;

private:
    bool canSend_;
    MailComposeResult result_;
};

// A game on the home screen (not on the way to a puzzle) with `handler` as the mail program.
struct MailGame {
    // `game` is built before the body runs, and launching starts the mail handler afresh, so the
    // handler has to be set here afterwards. A null handler leaves the choice to the "mailHandler"
    // setting. The preference is written before the launch because the game starts as soon as that
    // callback returns.
    explicit MailGame(std::shared_ptr<platform::MailHandler> handler, nlohmann::json settings = {})
        : game(withRecipient(std::move(settings)),
               [](testsupport::TestWorld& world) { world.prefs().setBool("firstRun_qmo", true); }) {
        platform::MailHandler::setShared(std::move(handler));
    }
    static nlohmann::json withRecipient(nlohmann::json settings) {
        // The default argument arrives as a json null, not as an empty object.
        if (settings.is_null()) settings = nlohmann::json::object();
        settings["feedbackRecipient"] = kRecipient;
        return settings;
    }
    platform::MailComposeViewController* composer() {
        // Looks at the topmost modal only, and gives null both when there is none and when it is
        // of another kind. The pointer is borrowed from the window, so ask again after a dismissal
        // instead of keeping it.
        const auto& modals = game.world().window().modals();
        return modals.empty() ? nullptr : dynamic_cast<platform::MailComposeViewController*>(modals.back().get());
    }
    LaunchedGame game;
};

TEST(FeedbackMail, WithoutAMailProgramTheContactButtonOnlyExplains) {
    MailGame mail(std::make_shared<RecordingMailHandler>(false, MailComposeResult::Sent));
    auto& world = mail.game.world();
    // Repeating the round shows that closing the alert leaves the button usable and that alerts do
    // not pile up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        world.tap("rightbarbutton");
        world.wait(400);
        const auto* alert = world.frontAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "Marrowby");
        EXPECT_EQ(alert->message(), "Kindly Configure Your Email in Settings");
        EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
        EXPECT_EQ(alert->tag(), 0);
        EXPECT_EQ(mail.composer(), nullptr);
        world.alert(0);
        EXPECT_EQ(mail.game.alertCount(), 0u);
    }
}

TEST(FeedbackMail, TheComposerComesUpWithTheRecipientAndSubject) {
    MailGame mail(std::make_shared<RecordingMailHandler>(true, MailComposeResult::Sent));
    auto& world = mail.game.world();
    world.tap("rightbarbutton");
    world.wait(400);
    auto* composer = mail.composer();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->draft().subject, "Feedback Quillmere");
    EXPECT_EQ(composer->draft().toRecipients, std::vector<std::string>{kRecipient});
    EXPECT_EQ(composer->navigationBarStyle(), platform::BarStyle::Black);
    EXPECT_EQ(world.dump()["modal"], "MailComposeViewController");
    EXPECT_EQ(mail.game.alertCount(), 0u);
}

TEST(FeedbackMail, EveryResultDismissesTheComposerAndOnlyAFailureSaysSo) {
    struct Case {
        const char* button;
        MailComposeResult handlerResult;
        bool handedOver;
        const char* alert; // "" for none
    };
    // The Cancel row has a handler that would report Sent, yet expects no draft: cancelling must
    // never reach the handler. Sent, Saved and Cancelled all end silently after a hand-over.
    const Case cases[] = {
        {"mailCancelButton", MailComposeResult::Sent, false, ""},
        {"mailSendButton", MailComposeResult::Sent, true, ""},
        {"mailSendButton", MailComposeResult::Saved, true, ""},
        {"mailSendButton", MailComposeResult::Cancelled, true, ""},
        {"mailSendButton", MailComposeResult::Failed, true, "Email"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(static_cast<int>(c.handlerResult)));
        // Kept in a local as well, so that the drafts can be read once the composer is gone.
        auto handler = std::make_shared<RecordingMailHandler>(true, c.handlerResult);
        MailGame mail(handler);
        auto& world = mail.game.world();
        world.tap("rightbarbutton");
        world.wait(400);
        ASSERT_NE(mail.composer(), nullptr);
        world.tap(c.button);
        world.wait(400);

        EXPECT_EQ(mail.composer(), nullptr);
        // The home screen is still the only one, so the dismissal took away the composer and
        // nothing beneath it.
        EXPECT_EQ(world.dump()["screens"], nlohmann::json::array({"ViewController"}));
        EXPECT_EQ(handler->drafts.size(), c.handedOver ? 1u : 0u);
        if (c.handedOver) {
            EXPECT_EQ(handler->drafts[0].subject, "Feedback Quillmere");
        }
        // frontAlertTitle gives "" when no alert is up, so this one comparison also covers the
        // silent cases.
        EXPECT_EQ(mail.game.frontAlertTitle(), c.alert);
        if (*c.alert) {
            EXPECT_EQ(world.frontAlert()->message(), "Sending Failed Please Check Your Email settings");
        }
    }
}

TEST(FeedbackMail, TheDesktopHandlerFollowsTheSettingAndOpensAMailtoLink) {
    struct Case {
        const char* setting;
        bool canSend;
    };
    for (const Case c : {Case{"always", true}, Case{"never", false}}) {
        SCOPED_TRACE(c.setting);
        // With a null handler the desktop one answers, and it goes by the setting.
        MailGame mail(nullptr, {{"mailHandler", c.setting}});
        EXPECT_EQ(platform::MailComposeViewController::canSendMail(), c.canSend);
    }

    MailGame mail(nullptr, {{"mailHandler", "always"}});
    auto& world = mail.game.world();
    auto opener = std::make_shared<platform::LoggingUrlOpener>();
    platform::Application::shared().setUrlOpener(opener);
    world.tap("rightbarbutton");
    world.wait(400);
    world.tap("mailSendButton");
    world.wait(400);
    // The display name is dropped, the "@" stays as it is and the blank in the subject becomes
    // %20.
    EXPECT_EQ(opener->opened(),
              std::vector<std::string>{"mailto:feedback@torvanta.example?subject=Feedback%20Quillmere"});
    EXPECT_EQ(mail.composer(), nullptr);
    EXPECT_EQ(mail.game.alertCount(), 0u);
}

// Puts a stand-in `xdg-mime` (or none) first on PATH for the life of the object.
class FakeXdgMime {
public:
    // `script` empty: there is no xdg-mime at all.
    explicit FakeXdgMime(const std::string& script) : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        // PATH becomes this folder alone, so a real xdg-mime elsewhere cannot answer. Scripts
        // therefore have to get by with what the shell has built in, such as echo and exit.
        // Without a script the folder stays empty and the program is not found.
        if (!script.empty()) {
            const auto file = folder_.path() / "xdg-mime";
            // The temporary stream closes at the end of this statement, so the script is fully
            // written before it is made executable.
            std::ofstream(file) << "#!/bin/sh\n" << script << "\n";
            std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        }
        ::setenv("PATH", folder_.path().c_str(), 1);
    }
    // Runs before the members are destroyed, so PATH has stopped pointing at the folder by the
    // time `folder_` goes.
    ~FakeXdgMime() { ::setenv("PATH", oldPath_.c_str(), 1); }

private:
    launchtest::ScratchDir folder_;
    std::string oldPath_;
};

TEST(FeedbackMail, TheDesktopCanSendWhenItNamesAMailtoHandler) {
    struct Case {
        const char* what;
        std::string script;
        bool canSend;
    };
    // The first script prints a name only for exactly these arguments, so it checks the command
    // line too. The other rows show that a name on the output and exit status 0 are both needed:
    // "no handler" succeeds but prints nothing, and "an error" prints a name but exits with 3.
    const Case cases[] = {
        {"a handler", "[ \"$*\" = \"query default x-scheme-handler/mailto\" ] && echo mailer.desktop", true},
        {"no handler", "exit 0", false},
        {"an error", "echo mailer.desktop; exit 3", false},
        {"no xdg-mime", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailGame mail(nullptr, {{"mailHandler", "desktop"}});
        FakeXdgMime xdgMime(c.script);
        EXPECT_EQ(platform::MailComposeViewController::canSendMail(), c.canSend);
    }
}

TEST(FeedbackMail, AMailProgramThatCannotBeStartedIsAFailedSend) {
    struct RefusingOpener final : platform::UrlOpener {
        // A refused link has to come back as a failed send, giving the same "Email" alert as a
        // handler that reports Failed.
        bool open(const std::string&) override { return false; }
    };
    MailGame mail(nullptr, {{"mailHandler", "always"}});
    auto& world = mail.game.world();
    platform::Application::shared().setUrlOpener(std::make_shared<RefusingOpener>());
    world.tap("rightbarbutton");
    world.wait(400);
    world.tap("mailSendButton");
    world.wait(400);
    EXPECT_EQ(mail.composer(), nullptr);
    EXPECT_EQ(mail.game.frontAlertTitle(), "Email");
}

TEST(MailtoURL, EncodesEverythingButTheAddressesAtSign) {
    struct Case {
        std::vector<std::string> to;
        std::string subject, url;
    };
    // Several recipients are joined by a plain comma, and an empty subject leaves out the whole
    // query. Within an address "+" becomes %2B, and "?cc=" becomes %3Fcc%3D, so an address cannot
    // add fields to the mail. Accented letters are encoded byte by byte as UTF-8, two escapes for
    // one letter here.
    const Case cases[] = {
        {{kRecipient}, "Feedback Quillmere", "mailto:feedback@torvanta.example?subject=Feedback%20Quillmere"},
        {{"plain@example.org", "Two <two+tag@example.org>"}, "", "mailto:plain@example.org,two%2Btag@example.org"},
        {{"a@b.c"}, "Q&A? 100%=yes #1", "mailto:a@b.c?subject=Q%26A%3F%20100%25%3Dyes%20%231"},
        {{"a@b.c"}, "caf\u00e9", "mailto:a@b.c?subject=caf%C3%A9"},
        {{"a@b.c?cc=evil@x.y"}, "", "mailto:a@b.c%3Fcc%3Devil@x.y"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::mailtoURL({c.to, c.subject}), c.url);
}

} // namespace
