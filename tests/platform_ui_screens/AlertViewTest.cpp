/*
 * Checks alert views from the outside: button numbering, the order of delegate calls, ownership,
 * layout and the description used for dumps. Most tests show an alert in a window, tap or dismiss
 * it, and compare the delegate's written record with the expected calls. Each entry also says
 * whether the window still listed the alert, which pins down that a click is reported before
 * removal and the dismissal after it. The layout and description tests build an alert without
 * showing it.
 */
#include "ScreenWorld.h"

#include "platform/ui/Controls.h"

using namespace platform;

namespace {

using Strings = std::vector<std::string>;

// Writes down each delegate call, with whether the alert was still in the window then.
class RecordingDelegate : public AlertViewDelegate {
public:
    void alertView_clickedButtonAtIndex(AlertView& alert, int index) override {
        calls.push_back("clicked " + std::to_string(index) + (shown(alert) ? " shown" : " gone"));
        // Dismisses from inside the click callback, while the alert is still handling the tap.
        if (dismissWhenClicked) alert.dismissWithClickedButtonIndex(index, false);
    }
    void alertView_didDismissWithButtonIndex(AlertView& alert, int index) override {
        calls.push_back("dismissed " + std::to_string(index) + (shown(alert) ? " shown" : " gone"));
    }
    // Looks the alert up by address in the key window's list, so a key window must exist whenever
    // a delegate call arrives.
    static bool shown(AlertView& alert) {
        const auto& alerts = Window::key()->alerts();
        return std::any_of(alerts.begin(), alerts.end(), [&](const auto& a) { return a.get() == &alert; });
    }
    Strings calls;
    bool dismissWhenClicked = false;
};

class Alerts : public ScreenWorld {
protected:
    // An alert appears only when there is a window to hold it, so one is opened before each test
    // in this group.
    void SetUp() override { showWindow(std::make_shared<ViewController>()); }
    // Button frames are relative to the alert, while window taps use root coordinates, hence the
    // conversion.
    Point centreOf(AlertView& alert, int button) { return alert.toRoot().apply(alert.buttonFrame(button).center()); }
};

TEST_F(Alerts, ButtonsAreIndexedWithTheCancelButtonFirst) {
    struct Case { std::string cancel; Strings others; Strings titles; int cancelIndex; };
    const Case cases[] = {
        {"No Thankx", {"Rate Torvanta", "Remind Me Later"}, {"No Thankx", "Rate Torvanta", "Remind Me Later"}, 0},
        {"", {"Yes", "No"}, {"Yes", "No"}, -1},
        {"OK", {}, {"OK"}, 0},
        {"", {}, {}, -1},
    };
    for (const auto& c : cases) {
        auto delegate = std::make_shared<RecordingDelegate>();
        auto alert = std::make_shared<AlertView>("T", "M", delegate, c.cancel, c.others);
        EXPECT_EQ(alert->buttonTitles(), c.titles);
        EXPECT_EQ(alert->cancelButtonIndex(), c.cancelIndex);
        alert->show();
        // A tap on each index reaches the delegate with that index.
        if (!c.titles.empty()) {
            // The last button is the one tapped: with three titles that is index 2, which a
            // delegate numbering that left out the cancel button would report as 1.
            const int last = static_cast<int>(c.titles.size()) - 1;
            window->tap(centreOf(*alert, last));
            EXPECT_EQ(delegate->calls, (Strings{"clicked " + std::to_string(last) + " shown",
                                                "dismissed " + std::to_string(last) + " gone"}));
        } else {
            // With no button to tap, the alert is removed from code so that it doesn't stay in
            // front of later cases.
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }
}

TEST_F(Alerts, ATapIsClickedThenDismissedAndTheAlertLetsGo) {
    auto delegate = std::make_shared<RecordingDelegate>();
    std::weak_ptr<RecordingDelegate> weakDelegate = delegate;
    auto alert = std::make_shared<AlertView>("Purchase Successful", "Coins Successfully Purchased", delegate, "OK");
    std::weak_ptr<AlertView> weakAlert = alert;
    alert->show();
    const auto* calls = &delegate->calls;
    delegate.reset();
    // With the test's own references gone, the weak pointers show what the window and the alert
    // keep alive.
    alert.reset();
    // While shown, the window holds the alert and the alert its delegate.
    ASSERT_FALSE(weakAlert.expired());
    ASSERT_FALSE(weakDelegate.expired());
    EXPECT_TRUE(weakAlert.lock()->isVisible());

    // Holds the alert through the tap, so its visibility can still be asked after the window has
    // let go of it.
    auto shown = weakAlert.lock();
    shown->tapButton(0);
    EXPECT_EQ(*calls, (Strings{"clicked 0 shown", "dismissed 0 gone"}));
    EXPECT_FALSE(shown->isVisible());
    shown.reset();
    EXPECT_TRUE(weakAlert.expired());
    EXPECT_TRUE(weakDelegate.expired());
}

TEST_F(Alerts, DismissalFromCodeCallsOnlyDidDismissAndOnlyOnce) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto alert = std::make_shared<AlertView>("Rate Torvanta", "Like it?", delegate, "No Thankx",
                                             Strings{"Rate Torvanta", "Remind Me Later"});
    alert->show();
    alert->dismissWithClickedButtonIndex(2, true);
    // The repeat must add nothing: the record below has a single entry for both calls.
    alert->dismissWithClickedButtonIndex(2, true);
    alert->tapButton(1); // no longer shown: nothing
    EXPECT_EQ(delegate->calls, Strings{"dismissed 2 gone"});
    EXPECT_TRUE(window->alerts().empty());

    // A clicked handler that dismisses the alert itself gets one did-dismiss call.
    auto selfDismissing = std::make_shared<RecordingDelegate>();
    // The handler dismisses first, and the tap's own dismissal then finds the alert already gone;
    // without that check the record would show "dismissed 0" twice.
    selfDismissing->dismissWhenClicked = true;
    auto second = std::make_shared<AlertView>("T", "M", selfDismissing, "OK");
    second->show();
    second->tapButton(0);
    EXPECT_EQ(selfDismissing->calls, (Strings{"clicked 0 shown", "dismissed 0 gone"}));
}

TEST_F(Alerts, AButtonlessAlertHoldsASpinnerAndLeavesOnlyFromCode) {
    auto alert = std::make_shared<AlertView>("Please Wait...", "", nullptr, "");
    EXPECT_EQ(alert->frame().size(), (Size{0, 0})); // the game centres its spinner on this
    auto spinner = std::make_shared<ActivityIndicator>();
    // The size is still 0 by 0 before showing, so this works out as the centre (0, -50). Callers
    // may position subviews this early, and it must not fail.
    spinner->setCenter({alert->bounds().width / 2, alert->bounds().height - 50});
    alert->addSubview(spinner);
    alert->show();
    // Showing the alert is what gives it a size.
    EXPECT_GT(alert->frame().height, 0);
    EXPECT_EQ(spinner->superview(), alert.get());

    const Rect f = alert->frame();
    // One tap in the middle and one 5 points inside the corner, so neither the panel's body nor
    // its edge may dismiss it. Asking for button 0, which doesn't exist, must be ignored too.
    window->tap(f.center());
    window->tap({f.x + 5, f.y + 5});
    alert->tapButton(0);
    EXPECT_EQ(window->frontmostAlert(), alert.get());
    alert->dismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(window->frontmostAlert(), nullptr);
}

TEST_F(Alerts, LayoutPlacesTwoButtonsSideBySideAndMoreStackedWithCancelAtTheBottom) {
    struct Case { std::string cancel; Strings others; };
    const Case cases[] = {{"OK", {}}, {"Cancel", {"Buy Coins"}}, {"No Thankx", {"Rate", "Later"}}, {"", {"A", "B", "C"}}};
    for (const auto& c : cases) {
        AlertView alert("A title", "A message long enough to wrap onto a second line of the panel", nullptr,
                        c.cancel, c.others);
        // Lays the panel out for a given screen size directly, so no window is needed. The
        // expected centre is half of 320 by 568, which is (160, 284).
        alert.layoutIn({320, 568});
        const Rect panel = alert.frame();
        EXPECT_NEAR(panel.width, 270, 1);
        EXPECT_NEAR(panel.center().x, 160, 1);
        EXPECT_NEAR(panel.center().y, 284, 1);
        const int n = static_cast<int>(alert.buttonTitles().size());
        for (int i = 0; i < n; ++i) {
            const Rect b = alert.buttonFrame(i);
            // Button frames are measured from the panel's own corner, so they are compared with
            // its width and height and not with its position on screen.
            EXPECT_GT(b.width, 0);
            EXPECT_GE(b.x, 0);
            EXPECT_LE(b.x + b.width, panel.width);
            EXPECT_LE(b.y + b.height, panel.height);
            // Comparing only with earlier buttons covers each pair once: for three buttons these
            // are 1-0, 2-0 and 2-1.
            for (int j = 0; j < i; ++j) {
                const Rect o = alert.buttonFrame(j);
                // Two rectangles are apart when one starts at or beyond the other's far edge on
                // either axis. Touching edges are allowed: a button from x 0 to 135 and one
                // starting at 135 don't overlap.
                const bool apart = b.x >= o.x + o.width || o.x >= b.x + b.width || b.y >= o.y + o.height ||
                                   o.y >= b.y + b.height;
                EXPECT_TRUE(apart) << i << " overlaps " << j;
            }
        }
        if (n == 2) {
            // A shared y means one row, with index 0, the cancel button in this case, on the left.
            EXPECT_EQ(alert.buttonFrame(0).y, alert.buttonFrame(1).y);
            EXPECT_LT(alert.buttonFrame(0).x, alert.buttonFrame(1).x);
        }
        if (n >= 3) {
            for (int i = 1; i < n; ++i) EXPECT_EQ(alert.buttonFrame(i).x, alert.buttonFrame(0).x);
            // Y grows downwards, so the bottom button has the largest y. With a cancel button that
            // is index 0, though it comes first in the numbering; without one it is the last,
            // index 2 of A, B and C.
            const int bottom = alert.cancelButtonIndex() == 0 ? 0 : n - 1;
            for (int i = 0; i < n; ++i)
                if (i != bottom) {
                    EXPECT_LT(alert.buttonFrame(i).y, alert.buttonFrame(bottom).y);
                }
        }
    }
}

TEST_F(Alerts, DescribesItsTextsForTheDump) {
    AlertView alert("Congratulations!", "You have completed all levels.", nullptr, "OK");
    alert.setTag(100);
    const auto d = alert.describe();
    EXPECT_EQ(d["title"], "Congratulations!");
    EXPECT_EQ(d["message"], "You have completed all levels.");
    EXPECT_EQ(d["buttons"], nlohmann::json::array({"OK"}));
    EXPECT_EQ(d["tag"], 100);
}

// Uses the base fixture directly, because the Alerts fixture opens a window in SetUp. Showing must
// then leave the alert hidden and write a log line, not crash.
TEST_F(ScreenWorld, AnAlertWithNoWindowIsNotShown) {
    auto alert = std::make_shared<AlertView>("T", "M", nullptr, "OK");
    alert->show();
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(logLines.empty());
}

} // namespace
