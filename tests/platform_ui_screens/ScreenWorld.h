#pragma once
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A fresh screen world per test: manual clock, tall phone, a key window, captured log.
class ScreenWorld : public ::testing::Test {
protected:
    ScreenWorld() {
        platform::RunLoop::main().reset();
        clock = std::make_shared<platform::ManualClock>();
        platform::RunLoop::main().setClock(clock);
        platform::Application::reset();
        platform::Device::setIdiom(platform::UserInterfaceIdiom::Phone);
        platform::Screen::setMainBounds({0, 0, 320, 568});
        platform::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    ~ScreenWorld() override {
        window.reset();
        platform::Application::reset();
        platform::RunLoop::main().reset();
        platform::setLogSink(nullptr);
        platform::Device::setIdiom(platform::UserInterfaceIdiom::Phone);
        platform::Screen::setMainBounds({0, 0, 320, 568});
    }

    // Shows `root` in a new key window, as the launch does.
    platform::Window& showWindow(std::shared_ptr<platform::ViewController> root) {
        window = std::make_unique<platform::Window>(platform::Screen::mainBounds());
        window->setRootViewController(std::move(root));
        window->makeKeyAndVisible();
        return *window;
    }
    void wait(platform::Millis ms) { platform::RunLoop::main().runUntil(clock->now() + ms); }

    std::shared_ptr<platform::ManualClock> clock;
    std::unique_ptr<platform::Window> window;
    std::vector<std::string> logLines;
};

// A screen that writes its appearance hooks to a shared journal ("home:willAppear") and can
// run a step inside any of them.
class JournalScreen : public platform::ViewController {
public:
    using Journal = std::shared_ptr<std::vector<std::string>>;
    JournalScreen(std::string name, Journal journal) : name_(std::move(name)), journal_(std::move(journal)) {}
    const char* className() const override { return name_.c_str(); }

    std::function<void()> onDidLoad, onWillAppear, onDidAppear, onWillDisappear;
    // As the game's screens do, it hides the navigation bar each time it is about to appear.
    bool hidesBar = true;

    void viewDidLoad() override { note("didLoad", onDidLoad); }
    void viewWillAppear(bool) override {
        if (hidesBar && navigationController()) navigationController()->setNavigationBarHidden(true);
        note("willAppear", onWillAppear);
    }
    void viewDidAppear(bool) override { note("didAppear", onDidAppear); }
    void viewWillDisappear(bool) override { note("willDisappear", onWillDisappear); }
    void viewDidDisappear(bool) override { journal_->push_back(name_ + ":didDisappear"); }

private:
    void note(const char* hook, const std::function<void()>& step) {
        journal_->push_back(name_ + ":" + hook);
        if (step) step();
    }
    std::string name_;
    Journal journal_;
};
