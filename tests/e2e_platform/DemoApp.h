#pragma once
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

// A small application on the platform layer for the host's own tests: one screen with buttons
// that show an alert, run a delayed call, push a screen and present one; a covered and a
// hidden button; a picture, rotated and accented text for the drawing. It counts its launches
// and records its life-cycle events in the preferences ("launches", "events").
namespace demo {

class DemoScreen : public platform::ViewController, public platform::AlertViewDelegate {
public:
    const char* className() const override { return "DemoScreen"; }
    void loadView() override;
    void alertView_clickedButtonAtIndex(platform::AlertView&, int buttonIndex) override;
    void setStatus(const std::string& text);

private:
    std::shared_ptr<platform::Label> status_;
};

class DetailScreen : public platform::ViewController {
public:
    const char* className() const override { return "DetailScreen"; }
    void loadView() override;
};

class ModalScreen : public platform::ViewController {
public:
    const char* className() const override { return "ModalScreen"; }
    void loadView() override;
};

class DemoDelegate : public platform::ApplicationDelegate {
public:
    bool application_didFinishLaunchingWithOptions(platform::Application&, const nlohmann::json&) override;
    void applicationWillResignActive(platform::Application&) override { record("resign"); }
    void applicationDidEnterBackground(platform::Application&) override { record("background"); }
    void applicationWillEnterForeground(platform::Application&) override { record("foreground"); }
    void applicationDidBecomeActive(platform::Application&) override { record("active"); }
    void applicationWillTerminate(platform::Application&) override { record("terminate"); }
    // Handles "demo:" URLs by showing them in the status label.
    bool application_openURL_sourceApplication_annotation(platform::Application&, const std::string& url,
                                                          const std::string&, const nlohmann::json&) override;

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<DemoScreen> screen;

private:
    static void record(const std::string& event);
};

} // namespace demo
